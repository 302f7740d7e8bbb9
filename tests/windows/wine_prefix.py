"""A wine prefix of a test's own, cloned from the one the tests' fixture made: its own
wineserver, so that the desktop wine keeps for a window program lives on the test's own X
server and ends with the test. The clone shares the prefix's files by hard links; the
registry, which wine rewrites, is copied."""
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

COPIED_SUFFIXES = (".reg",)
COPIED_NAMES = (".update-timestamp",)
SERVER_END_LIMIT_S = 30


def _link_or_copy(source, target):
    name = Path(source).name
    if name.endswith(COPIED_SUFFIXES) or name in COPIED_NAMES:
        shutil.copy2(source, target)
    else:
        os.link(source, target)


def cloned_prefix():
    """A fresh clone beside the fixture's prefix (hard links need the same file system)."""
    source = Path(os.environ["TRELUNAX_WINE_PREFIX"])
    holder = Path(tempfile.mkdtemp(prefix="wine-", dir=source.parent))
    prefix = holder / "prefix"
    shutil.copytree(source, prefix, symlinks=True, copy_function=_link_or_copy)
    return prefix


def remove_prefix(prefix):
    end_server(prefix)
    shutil.rmtree(prefix.parent, ignore_errors=True)


def own_prefix(test):
    """A clone removed with its server when the test ends."""
    prefix = cloned_prefix()
    test.addCleanup(remove_prefix, prefix)
    return prefix


def wine_env(prefix, **more):
    return dict(os.environ, WINEPREFIX=str(prefix), TRELUNAX_WINE_PREFIX=str(prefix),
                WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64", **more)


def end_server(prefix):
    subprocess.run(["wineserver", "-k"], env=wine_env(prefix), timeout=SERVER_END_LIMIT_S,
                   stderr=subprocess.DEVNULL, check=False)


def user_folder(prefix):
    """The wine user's profile folder, C:\\users\\NAME."""
    users = [path for path in (prefix / "drive_c" / "users").iterdir() if path.name != "Public"]
    assert len(users) == 1, f"one user in the prefix: {users}"
    return users[0]
