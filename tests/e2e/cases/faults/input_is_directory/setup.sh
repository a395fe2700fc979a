# A directory stands where the condensed file belongs: it exists and opens,
# but its first read fails with the system's reason.
mkdir cru_ts_3_10.1901.2009.tmp.dat.new
