"""The README's picture is the one the headless runner draws in this build, so that what a
visitor of the repository sees is what the program shows now."""
import os
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
KEPT = SOURCE / "docs" / "trelunax.png"


class ReadmePictureTest(unittest.TestCase):
    def test_the_readme_shows_the_picture_this_build_draws(self):
        self.assertIn("](docs/trelunax.png)", (SOURCE / "README.md").read_text())
        built = Path(os.environ["TRELUNAX_BUILT_PICTURE"])
        self.assertTrue(KEPT.read_bytes() == built.read_bytes(),
                        f"{KEPT} differs from {built}: scripts/rebaseline_goldens.sh remakes "
                        f"it when the change is meant")


if __name__ == "__main__":
    unittest.main()
