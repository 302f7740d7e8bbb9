"""The zip a Windows user unpacks: one folder with the two programs, the font, a README in
Windows' line ends and the licences of everything linked in."""
import os
import unittest
import zipfile
from pathlib import Path

EXPECTED_FILES = {
    "trelunax.exe", "trelunax-headless.exe", "README.txt", "fonty/kamenic8.fon",
    "licences/TRELUNAX.txt", "licences/GPL-2.txt", "licences/SDL2.txt", "licences/libpng.txt",
    "licences/zlib.txt", "licences/giflib.txt", "licences/mingw-w64.txt",
    "licences/gcc-runtime.txt",
}
FONT_BYTES = 4096


class ZipTest(unittest.TestCase):
    def test_one_folder_of_programs_font_readme_and_licences(self):
        path = Path(os.environ["TRELUNAX_ZIP"])
        top = path.stem
        with zipfile.ZipFile(path) as archive:
            files = {name.removeprefix(top + "/") for name in archive.namelist()
                     if not name.endswith("/")}
            self.assertTrue(all(name.startswith(top + "/") for name in archive.namelist()))
            self.assertEqual(files, EXPECTED_FILES)
            for program in ("trelunax.exe", "trelunax-headless.exe"):
                self.assertEqual(archive.read(f"{top}/{program}")[:2], b"MZ", program)
            self.assertEqual(len(archive.read(f"{top}/fonty/kamenic8.fon")), FONT_BYTES)
            for text in [name for name in files if name.endswith(".txt")]:
                data = archive.read(f"{top}/{text}")
                with self.subTest(text=text):
                    self.assertIn(b"\r\n", data)
                    self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "every line in CR LF")


if __name__ == "__main__":
    unittest.main()
