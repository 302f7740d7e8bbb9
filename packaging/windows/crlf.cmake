# cmake -D SOURCE=FILE -D OUTPUT=FILE -P crlf.cmake: a text file with Windows' line ends.
file(READ ${SOURCE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
