"""A private X server for one test, and the ways a person acts on it: keys through XTEST
(xdotool), screenshots of the whole screen (ImageMagick's import), closing a window as a
window manager's close button does, and an optional window manager for full screen."""
import ctypes
import os
import select
import shutil
import signal
import subprocess
import time

from screen_image import ScreenImage

# The window opens at twice 640 x 480, so each picture pixel is a whole 2 x 2 block; the
# screen is wider than 4:3, so the full-screen picture has bars and a scale of its own.
SCREEN_WIDTH = 1600
SCREEN_HEIGHT = 1000
SCREEN_DEPTH = 24
SERVER_START_LIMIT_S = 30
COMMAND_LIMIT_S = 30
STOP_LIMIT_S = 10

SERVER_OPTIONS = ["-nolisten", "tcp", "-noreset"]
PR_SET_PDEATHSIG = 1


def end_with_the_test():
    """Makes a child end when the test that started it is killed (a ctest timeout)."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so tests run side by side."""

    def __init__(self):
        read_end, write_end = os.pipe()
        screen = f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x{SCREEN_DEPTH}"
        self.log = open(os.devnull, "wb")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen] + SERVER_OPTIONS,
            pass_fds=[write_end], stdout=self.log, stderr=self.log,
            preexec_fn=end_with_the_test)
        os.close(write_end)
        self.display = ":" + _read_line(read_end, SERVER_START_LIMIT_S)
        os.close(read_end)
        self.window_manager = None

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def run(self, *arguments, limit_s=COMMAND_LIMIT_S):
        """Runs an X client on this display; returns its standard output."""
        done = subprocess.run(list(arguments), env=self.env(), capture_output=True,
                              timeout=limit_s, check=True)
        return done.stdout.decode()

    def xdotool(self, *arguments, limit_s=COMMAND_LIMIT_S):
        return self.run("xdotool", *arguments, limit_s=limit_s)

    def screenshot(self):
        return ScreenImage.from_ppm(
            self.run_bytes("import", "-window", "root", "-depth", "8", "ppm:-"))

    def run_bytes(self, *arguments):
        done = subprocess.run(list(arguments), env=self.env(), capture_output=True,
                              timeout=COMMAND_LIMIT_S, check=True)
        return done.stdout

    def window_geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).split():
            name, _, value = line.partition("=")
            values[name] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def start_window_manager(self):
        # evilwm honours the full screen state a program asks for; with no border the
        # window's contents cover the whole screen then.
        self.window_manager = subprocess.Popen(
            ["evilwm", "--bw", "0"], env=self.env(), stdout=self.log, stderr=self.log,
            preexec_fn=end_with_the_test)

    def ask_to_close(self, window):
        send_delete_window(self.display, int(window))

    def stop(self):
        for process in (self.window_manager, self.process):
            if process is None or process.poll() is not None:
                continue
            process.terminate()
            try:
                process.wait(STOP_LIMIT_S)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.log.close()


def _read_line(fd, limit_s):
    text = b""
    deadline = time.monotonic() + limit_s
    while not text.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise RuntimeError("Xvfb did not report its display number")
        chunk = os.read(fd, 64)
        if not chunk:
            raise RuntimeError("Xvfb ended before reporting its display number")
        text += chunk
    return text.decode().strip()


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "import", "stream", "evilwm")
            if shutil.which(tool) is None]


# WM_DELETE_WINDOW, the message behind a title bar's close button, sent with plain Xlib:
# no window manager needs to run, and no tool here sends it by itself.
CLIENT_MESSAGE = 33
FORMAT_32 = 32


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = FORMAT_32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        if not xlib.XSendEvent(display, window, False, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)
