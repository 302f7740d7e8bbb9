"""python3 run_e2e.py TEST_ID: a window test of tests/e2e against the Windows program under
wine, in a wine prefix of the run's own, where each start of the program first ends what
ran there before, so that wine's desktop is always on the X server of the test at hand."""
import os
import subprocess
import sys
from pathlib import Path

from wine_prefix import cloned_prefix, remove_prefix

E2E_FOLDER = Path(__file__).resolve().parent.parent / "e2e"


def main():
    prefix = cloned_prefix()
    try:
        env = dict(os.environ, TRELUNAX_WINE_PREFIX=str(prefix), TRELUNAX_WINE_FRESH_SERVER="1")
        return subprocess.run([sys.executable, "-B", "-m", "unittest", "-v", sys.argv[1]],
                              cwd=E2E_FOLDER, env=env, check=False).returncode
    finally:
        remove_prefix(prefix)


if __name__ == "__main__":
    sys.exit(main())
