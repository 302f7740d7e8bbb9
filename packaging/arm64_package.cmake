# Read by cpack: dpkg-shlibdeps reads the programs with arm64's objdump and looks for their
# libraries in arm64's folders.
set(ENV{DEB_HOST_ARCH} arm64)
