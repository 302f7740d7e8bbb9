"""A private X server for one test, and the ways a person acts on it: keys through XTEST
(xdotool), screenshots of the whole screen (ImageMagick's import), closing a window as a
window manager's close button does, and an optional window manager for full screen."""
import contextlib
import ctypes
import os
import select
import shutil
import time

from screen_image import ScreenImage
from watched_process import COMMAND_LIMIT_S, ProgramFailed, WatchedProcess, run_tool

# The window opens at twice 640 x 480, so each picture pixel is a whole 2 x 2 block; the
# screen is wider than 4:3, so the full-screen picture has bars and a scale of its own.
SCREEN_WIDTH = 1600
SCREEN_HEIGHT = 1000
SCREEN_DEPTH = 24
SERVER_START_LIMIT_S = 30
WINDOW_MANAGER_START_LIMIT_S = 30
POLL_INTERVAL_S = 0.05

# Only the server's own built-in fonts, as on a machine with no X font package: whatever
# the tests start must not rely on more.
SERVER_OPTIONS = ["-nolisten", "tcp", "-noreset", "-fp", "built-ins"]
# evilwm honours the full screen state a program asks for; with no border the window's
# contents cover the whole screen then. Its default font is not built into the server.
WINDOW_MANAGER = ["evilwm", "--bw", "0", "-fn", "fixed"]


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so tests run side by side."""

    def __init__(self):
        read_end, write_end = os.pipe()
        screen = f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x{SCREEN_DEPTH}"
        try:
            self.server = WatchedProcess(
                "Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen]
                + SERVER_OPTIONS, pass_fds=[write_end])
        finally:
            os.close(write_end)
        try:
            self.display = ":" + _read_line(read_end, SERVER_START_LIMIT_S, self.server)
        except BaseException:
            self.server.stop()
            raise
        finally:
            os.close(read_end)
        self.window_manager = None

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def run_bytes(self, *arguments, limit_s=COMMAND_LIMIT_S):
        """Runs an X client on this display; returns its standard output."""
        self.check_running()
        return run_tool(arguments, env=self.env(), limit_s=limit_s)[1]

    def run(self, *arguments, limit_s=COMMAND_LIMIT_S):
        return self.run_bytes(*arguments, limit_s=limit_s).decode()

    def xdotool(self, *arguments, limit_s=COMMAND_LIMIT_S):
        return self.run("xdotool", *arguments, limit_s=limit_s)

    def find_window(self, name_pattern):
        """The first visible window whose name matches, or None while there is none."""
        self.check_running()
        status, found = run_tool(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                                 env=self.env(), accepted_statuses=(0, 1))
        windows = found.decode().split()
        return windows[0] if status == 0 and windows else None

    def screenshot(self):
        return ScreenImage.from_ppm(
            self.run_bytes("import", "-window", "root", "-depth", "8", "ppm:-"))

    def window_geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).split():
            name, _, value = line.partition("=")
            values[name] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def start_window_manager(self, command=WINDOW_MANAGER):
        """Starts a window manager and waits until it manages the screen."""
        self.window_manager = WatchedProcess("the window manager " + command[0], command,
                                             env=self.env())
        deadline = time.monotonic() + WINDOW_MANAGER_START_LIMIT_S
        while not root_is_managed(self.display):
            self.check_running()
            if time.monotonic() > deadline:
                raise ProgramFailed(
                    f"{command[0]} did not manage the screen within "
                    f"{WINDOW_MANAGER_START_LIMIT_S} s; its messages: "
                    f"{self.window_manager.messages().strip()!r}")
            time.sleep(POLL_INTERVAL_S)

    def check_running(self):
        """Fails at once, with its messages, when the server or the window manager ended."""
        for process in (self.server, self.window_manager):
            if process is not None:
                process.check_running()

    def ask_to_close(self, window):
        send_delete_window(self.display, int(window))

    def destroy_window(self, window):
        """Destroys the window from another client, as a misbehaving program could."""
        with _connection(self.display) as (xlib, display):
            xlib.XDestroyWindow(display, int(window))
            xlib.XFlush(display)

    def stop(self):
        for process in (self.window_manager, self.server):
            if process is not None:
                process.stop()


def _read_line(fd, limit_s, server):
    text = b""
    deadline = time.monotonic() + limit_s
    while not text.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise ProgramFailed(f"Xvfb did not report its display number within {limit_s} s; "
                                f"its messages: {server.messages().strip()!r}")
        chunk = os.read(fd, 64)
        if not chunk:
            server.process.wait(limit_s)
            server.check_running()
            raise ProgramFailed("Xvfb closed its display number's pipe and went on running")
        text += chunk
    return text.decode().strip()


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "import", "stream", "xprop", WINDOW_MANAGER[0])
            if shutil.which(tool) is None]


# Plain Xlib for what no tool here does: sending WM_DELETE_WINDOW, the message behind a
# title bar's close button (no window manager needs to run), destroying another client's
# window, and telling whether a window manager has taken the screen.
CLIENT_MESSAGE = 33
FORMAT_32 = 32
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def _load_xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(_WindowAttributes)]
    xlib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


@contextlib.contextmanager
def _connection(display_name):
    xlib = _load_xlib()
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        yield xlib, display
    finally:
        xlib.XCloseDisplay(display)


def root_is_managed(display_name):
    """Whether a client (a window manager) redirects the root window's children to itself."""
    with _connection(display_name) as (xlib, display):
        attributes = _WindowAttributes()
        if not xlib.XGetWindowAttributes(display, xlib.XDefaultRootWindow(display),
                                         ctypes.byref(attributes)):
            raise RuntimeError("XGetWindowAttributes failed on the root window")
        return bool(attributes.all_event_masks & SUBSTRUCTURE_REDIRECT_MASK)


def send_delete_window(display_name, window):
    with _connection(display_name) as (xlib, display):
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = FORMAT_32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        if not xlib.XSendEvent(display, window, False, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(display)
