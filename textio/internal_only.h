// Included first by every header that is the layer's own workings. The
// programs use the layer through textio/textio.h and the public headers it
// names; only the layer itself, its unit tests and its fuzz targets (built
// with TEXTIO_INTERNALS defined) see the rest.
#pragma once

#ifndef TEXTIO_INTERNALS
#error "a textio internal: include textio/textio.h or one of the public headers it names"
#endif
