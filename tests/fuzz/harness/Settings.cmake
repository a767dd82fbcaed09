# The settings-file harness: the key-value file reader of the script library.
list(APPEND _qls_fuzz_targets ini FuzzIniFile.cpp script)
