#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 and says where, or in one line why not.

Usage: serve.py FOLDER PORT
Exit status 3 when it cannot serve there, having said why; make serve takes that line as
its whole answer.
"""
import errno
import functools
import http.server
import sys

ADDRESS = "127.0.0.1"
CANNOT_SERVE_STATUS = 3


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer((ADDRESS, port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"make serve: port {port} on {ADDRESS} is taken; choose another with "
                  f"make serve SERVE_PORT={port + 1}", file=sys.stderr)
        else:
            print(f"make serve: cannot serve on {ADDRESS}:{port}: {error.strerror}",
                  file=sys.stderr)
        return CANNOT_SERVE_STATUS
    print(f"TRELUNAX is at http://{ADDRESS}:{port}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
