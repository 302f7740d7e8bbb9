"""make serve's server: the address in one line and the folder served, or one line saying the
port is taken and how to choose another."""
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
from pathlib import Path

SERVE = Path(__file__).resolve().parents[2] / "scripts" / "serve.py"
WAIT_S = 10


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ServeTest(unittest.TestCase):
    def setUp(self):
        handle = tempfile.TemporaryDirectory(prefix="trelunax-serve-")
        self.addCleanup(handle.cleanup)
        self.folder = Path(handle.name)
        (self.folder / "index.html").write_text("<title>TRELUNAX</title>")

    def test_a_taken_port_is_told_in_one_line_with_how_to_choose_another(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            done = subprocess.run([sys.executable, str(SERVE), str(self.folder), str(port)],
                                  capture_output=True, text=True, timeout=WAIT_S)
        self.assertEqual((done.returncode, done.stdout), (3, ""))
        self.assertEqual(done.stderr, f"make serve: port {port} on 127.0.0.1 is taken; choose "
                                      f"another with make serve SERVE_PORT={port + 1}\n")

    def test_a_free_port_serves_the_folder_and_says_where(self):
        port = free_port()
        server = subprocess.Popen([sys.executable, str(SERVE), str(self.folder), str(port)],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.wait, WAIT_S)
        self.addCleanup(server.terminate)
        self.assertEqual(server.stdout.readline(),
                         f"TRELUNAX is at http://127.0.0.1:{port}/ (Ctrl+C stops it)\n")
        deadline = time.monotonic() + WAIT_S
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=WAIT_S) as page:
                    self.assertIn(b"<title>TRELUNAX</title>", page.read())
                    return
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)


if __name__ == "__main__":
    unittest.main()
