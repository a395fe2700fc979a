ln -s /dev/full raw.dat.new
