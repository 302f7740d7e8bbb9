"""The Windows package managers' manifests of a release: Scoop's (for the zip) and winget's
three (for the installer and the zip). Their download addresses are the release's files
below the repository's releases/download/vVERSION/, their hashes those files' own; make
dist writes them only where the project's addresses are known.
"""
import hashlib
import json
import re
from pathlib import Path

import yaml

SOURCE = Path(__file__).resolve().parent.parent
SCOOP_FILE = "trelunax.json"
WINGET_ID = "TRELUNAX.TRELUNAX"
WINGET_FILES = (f"{WINGET_ID}.yaml", f"{WINGET_ID}.installer.yaml",
                f"{WINGET_ID}.locale.en-US.yaml")
WINGET_MANIFEST_VERSION = "1.6.0"
WINGET_LOCALE = "en-US"
LICENCE = "MIT"
PACKAGE_NAME = "TRELUNAX"
PROGRAM = "trelunax.exe"
HEADLESS_PROGRAM = "trelunax-headless.exe"


def windows_files(version):
    """The zip, the folder inside it, and the installer."""
    folder = f"trelunax-{version}-win64"
    return f"{folder}.zip", folder, f"trelunax-{version}-setup.exe"


def publisher():
    """The vendor the packages name."""
    text = (SOURCE / "packaging" / "package.cmake").read_text()
    return re.search(r'set\(CPACK_PACKAGE_VENDOR "([^"]+)"\)', text).group(1)


def short_description():
    """The first sentence of the package's description."""
    text = " ".join((SOURCE / "packaging" / "description.txt").read_text().split())
    return text.split(". ", 1)[0].rstrip(".") + "."


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def download_address(addresses, version, name):
    return f"{addresses['repository']}/releases/download/v{version}/{name}"


def scoop_manifest(dist, version, addresses):
    zip_name, folder, _ = windows_files(version)
    return {
        "version": version,
        "description": short_description(),
        "homepage": addresses["pages"] or addresses["repository"],
        "license": LICENCE,
        "architecture": {"64bit": {"url": download_address(addresses, version, zip_name),
                                   "hash": sha256(dist / zip_name)}},
        "extract_dir": folder,
        "bin": [PROGRAM, HEADLESS_PROGRAM],
        "shortcuts": [[PROGRAM, PACKAGE_NAME]],
    }


def winget_manifests(dist, version, addresses, notes):
    """The version, installer and default locale manifests, by file name."""
    zip_name, folder, installer_name = windows_files(version)
    common = {"PackageIdentifier": WINGET_ID, "PackageVersion": version}
    footer = {"ManifestVersion": WINGET_MANIFEST_VERSION}
    installers = [
        {"Architecture": "x64", "InstallerType": "nullsoft", "Scope": "user",
         "InstallerUrl": download_address(addresses, version, installer_name),
         "InstallerSha256": sha256(dist / installer_name).upper()},
        {"Architecture": "x64", "InstallerType": "zip", "NestedInstallerType": "portable",
         "NestedInstallerFiles": [{"RelativeFilePath": f"{folder}\\{PROGRAM}",
                                   "PortableCommandAlias": "trelunax"}],
         "InstallerUrl": download_address(addresses, version, zip_name),
         "InstallerSha256": sha256(dist / zip_name).upper()},
    ]
    locale = {"PackageLocale": WINGET_LOCALE, "Publisher": publisher(),
              "PackageName": PACKAGE_NAME, "License": LICENCE,
              "ShortDescription": short_description(),
              "PublisherUrl": addresses["repository"],
              "PackageUrl": addresses["pages"] or addresses["repository"],
              "ReleaseNotes": notes,
              "ReleaseNotesUrl": f"{addresses['repository']}/releases/tag/v{version}"}
    version_file, installer_file, locale_file = WINGET_FILES
    return {
        version_file: {**common, "DefaultLocale": WINGET_LOCALE, "ManifestType": "version",
                       **footer},
        installer_file: {**common, "Installers": installers, "ManifestType": "installer",
                         **footer},
        locale_file: {**common, **locale, "ManifestType": "defaultLocale", **footer},
    }


class ManifestDumper(yaml.SafeDumper):
    """Text of several lines as a block, as such manifests are written by hand."""


ManifestDumper.add_representer(
    str, lambda dumper, text: dumper.represent_scalar(
        "tag:yaml.org,2002:str", text, style="|" if "\n" in text else None))


def write_all(dist, version, addresses, notes):
    """The four manifests into DIST, beside the files they name."""
    scoop = scoop_manifest(dist, version, addresses)
    (dist / SCOOP_FILE).write_text(json.dumps(scoop, indent=4) + "\n")
    for name, manifest in winget_manifests(dist, version, addresses, notes).items():
        (dist / name).write_text(yaml.dump(manifest, Dumper=ManifestDumper, sort_keys=False,
                                           allow_unicode=True, width=1000))
