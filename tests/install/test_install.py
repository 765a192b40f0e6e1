"""Installs the build into a temporary prefix and checks it with the desktop's own tools.

The environment names the build (QUORVEL_BUILD_DIR), cmake (QUORVEL_CMAKE), the application ID
(QUORVEL_APP_ID), the version (QUORVEL_VERSION) and the built opener page (QUORVEL_OPENER_PAGE, empty when the
build had no node). Every program started here gets its own temporary HOME and XDG folders.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from xml.etree import ElementTree

APP_ID = os.environ.get("QUORVEL_APP_ID", "")
OPENER_PAGE = os.environ.get("QUORVEL_OPENER_PAGE", "")
TYPES = {
    ".aes": "application/x-quorvel-aes",
    ".pwl": "application/x-quorvel-pwl",
    ".cpwl": "application/x-quorvel-cpwl",
}
# Tool -> the Debian package scripts/ensure-deps.sh installs it from.
TOOLS = {
    "desktop-file-validate": "desktop-file-utils",
    "update-desktop-database": "desktop-file-utils",
    "update-mime-database": "shared-mime-info",
    "appstreamcli": "appstream",
    "xdg-mime": "xdg-utils",
    "gio": "libglib2.0-bin",
    "man": "man-db",
}
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


def expected_files():
    files = {
        "bin/quorvel",
        "bin/quorvel-cli",
        "libexec/quorvel/quorvel-read-db",
        f"share/applications/{APP_ID}.desktop",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        f"share/mime/packages/{APP_ID}.xml",
        f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
        "share/man/man1/quorvel.1.gz",
        "share/man/man1/quorvel-cli.1.gz",
        "share/bash-completion/completions/quorvel-cli",
        "share/doc/quorvel/copyright",
        "share/doc/quorvel/changelog.gz",
    }
    files |= {f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 24, 32, 48, 64, 128, 256)}
    files |= {f"share/icons/hicolor/scalable/mimetypes/{t.replace('/', '-')}.svg" for t in TYPES.values()}
    if OPENER_PAGE:
        files.add("share/quorvel/quorvel-open.html")
    return files


class InstalledPrefix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [f"{tool} (package {package})" for tool, package in TOOLS.items() if not shutil.which(tool)]
        if not os.path.exists(BASH_COMPLETION):
            missing.append(f"{BASH_COMPLETION} (package bash-completion)")
        if missing or not APP_ID:
            raise AssertionError("cannot check the installation; missing: " + ", ".join(missing or ["QUORVEL_APP_ID"]))

        cls.work = tempfile.TemporaryDirectory(prefix="quorvel-install-")
        cls.prefix = os.path.join(cls.work.name, "prefix")
        cls.home = os.path.join(cls.work.name, "home")
        for folder in ("", ".local/share", ".config", ".cache", "runtime"):
            os.makedirs(os.path.join(cls.home, folder), exist_ok=True)
        os.chmod(os.path.join(cls.home, "runtime"), 0o700)
        cls.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "HOME": cls.home,
            "XDG_DATA_HOME": os.path.join(cls.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(cls.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(cls.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(cls.home, "runtime"),
            "XDG_DATA_DIRS": os.path.join(cls.prefix, "share") + ":/usr/share",
            # Asked the way a GNOME session asks: the generic fallback of xdg-mime ignores shared-mime-info.
            "XDG_CURRENT_DESKTOP": "GNOME",
            "GIO_USE_VFS": "local",
        }
        install = subprocess.run(
            [os.environ["QUORVEL_CMAKE"], "--install", os.environ["QUORVEL_BUILD_DIR"], "--prefix", cls.prefix],
            capture_output=True, text=True, env=cls.env)
        if install.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + install.stdout + install.stderr)
        # What the distribution's triggers do when a package brings files into these folders.
        share = os.path.join(cls.prefix, "share")
        cls.run_tool(["update-mime-database", os.path.join(share, "mime")])
        cls.run_tool(["update-desktop-database", os.path.join(share, "applications")])

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    @classmethod
    def run_tool(cls, command, extra_env=None, check=True, stdin=None):
        env = dict(cls.env, **(extra_env or {}))
        result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120, input=stdin)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(command)} ended with {result.returncode}:\n{result.stdout}{result.stderr}")
        return result

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def cli_help(self, *command):
        return self.run_tool([self.path("bin/quorvel-cli"), *command, "--help"]).stdout

    def cli_commands(self):
        text = self.cli_help()
        block = text.split("Commands:", 1)[1].split("\n\n", 1)[0]
        return [line.split()[0] for line in block.strip().splitlines()]

    def test_installs_exactly_the_program_files_in_their_places(self):
        installed = set()
        for folder, _, names in os.walk(self.prefix):
            for name in names:
                relative = os.path.relpath(os.path.join(folder, name), self.prefix)
                # Caches the refresh above made, not installed files.
                if not relative.startswith("share/mime/") or relative.startswith("share/mime/packages/"):
                    if relative != "share/applications/mimeinfo.cache":
                        installed.add(relative)
        self.assertEqual(installed, expected_files())
        for program in ("bin/quorvel", "bin/quorvel-cli", "libexec/quorvel/quorvel-read-db"):
            self.assertTrue(os.access(self.path(program), os.X_OK), program)
        for relative in installed:
            self.assertEqual(os.stat(self.path(relative)).st_mode & 0o022, 0, f"{relative} writable by others")

    def test_the_database_reader_links_the_system_sqlite_only(self):
        # SQLCipher exports the same symbols as SQLite: the reader of received databases must never load it.
        libraries = self.run_tool(["ldd", self.path("libexec/quorvel/quorvel-read-db")]).stdout
        self.assertIn("libsqlite3.so", libraries)
        self.assertIn("libseccomp.so", libraries)
        self.assertNotIn("libsqlcipher", libraries)

    @unittest.skipUnless(OPENER_PAGE, "the build made no opener page")
    def test_installs_the_opener_page_the_build_made(self):
        with open(self.path("share/quorvel/quorvel-open.html"), "rb") as installed, open(OPENER_PAGE, "rb") as built:
            self.assertEqual(installed.read(), built.read())

    def test_metadata_passes_the_desktop_validators(self):
        desktop = self.run_tool(["desktop-file-validate", self.path(f"share/applications/{APP_ID}.desktop")])
        self.assertNotIn("error:", desktop.stdout + desktop.stderr)
        self.assertNotIn("warning:", desktop.stdout + desktop.stderr)
        self.run_tool(["appstreamcli", "validate", "--no-net", self.path(f"share/metainfo/{APP_ID}.metainfo.xml")])

    def test_metadata_names_our_entry_and_this_version(self):
        component = ElementTree.parse(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual([r.get("version") for r in component.iter("release")], [os.environ["QUORVEL_VERSION"]])
        self.assertEqual({m.text for m in component.iter("mediatype")}, set(TYPES.values()))
        for screenshot in component.iter("screenshot"):
            languages = {c.get("{http://www.w3.org/XML/1998/namespace}lang") for c in screenshot.iter("caption")}
            self.assertEqual(languages, {None, "de", "es", "it", "ru"})

    def test_desktop_entry_starts_the_installed_program_for_our_types(self):
        with open(self.path(f"share/applications/{APP_ID}.desktop"), encoding="utf-8") as entry:
            values = dict(line.split("=", 1) for line in entry.read().splitlines() if "=" in line)
        self.assertEqual(values["Exec"].split()[0], "quorvel")
        self.assertEqual(values["Icon"], APP_ID)
        self.assertEqual(values["Categories"], "Utility;Security;")
        self.assertEqual(set(filter(None, values["MimeType"].split(";"))), set(TYPES.values()))
        for language in ("de", "es", "it", "ru"):
            self.assertIn(f"Comment[{language}]", values)

    def test_file_manager_finds_our_type_and_our_entry(self):
        for extension, mime_type in TYPES.items():
            for name in ("report" + extension, "REPORT" + extension.upper()):
                with self.subTest(file=name):
                    sample = os.path.join(self.home, name)
                    with open(sample, "w", encoding="ascii") as f:
                        f.write("U2FsdGVkX1+vupppZksvRf5pq5g5XjFRlipRkwB0K1Y=\n")
                    found = self.run_tool(["xdg-mime", "query", "filetype", sample]).stdout.strip()
                    self.assertEqual(found, mime_type)
            with self.subTest(default=mime_type):
                handler = self.run_tool(["xdg-mime", "query", "default", mime_type]).stdout.strip()
                self.assertEqual(handler, f"{APP_ID}.desktop")

    def test_manual_pages_render_and_name_every_command(self):
        pages = {}
        for page in ("quorvel", "quorvel-cli"):
            rendered = self.run_tool(["man", "--warnings", "-l", self.path(f"share/man/man1/{page}.1.gz")],
                                     extra_env={"MANWIDTH": "80", "MAN_DISABLE_SECCOMP": "1"})
            self.assertEqual(rendered.stderr, "", page)
            self.assertIn("SYNOPSIS", rendered.stdout)
            pages[page] = rendered.stdout
        for command in self.cli_commands():
            self.assertIn(command, pages["quorvel-cli"])
            for option in self.options_of(command):
                self.assertIn(option, pages["quorvel-cli"], f"{command} {option}")
        for option in ("--check-installation", "--contacts-password-file", "--decrypt", "--contact", "--version"):
            self.assertIn(option, pages["quorvel"])

    def options_of(self, command):
        text = self.cli_help(command)
        return sorted(set(re.findall(r"^\s+(?:-\w, )?(--[a-z-]+)", text, re.MULTILINE)))

    def complete(self, line):
        """The words bash offers for the end of `line`, as after pressing Tab."""
        script = f"""
source {BASH_COMPLETION}
source {self.path('share/bash-completion/completions/quorvel-cli')}
COMP_LINE={line!r}
COMP_POINT=${{#COMP_LINE}}
read -ra COMP_WORDS <<< "$COMP_LINE"
[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$(( ${{#COMP_WORDS[@]}} - 1 ))
_quorvel_cli quorvel-cli "${{COMP_WORDS[COMP_CWORD]}}" "${{COMP_WORDS[COMP_CWORD-1]}}"
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
        result = self.run_tool(["bash", "-c", script], extra_env={"PWD": self.home})
        return sorted(filter(None, result.stdout.splitlines()))

    def test_bash_completion_offers_the_real_commands_and_options(self):
        self.assertEqual(self.complete("quorvel-cli "), sorted(self.cli_commands() + ["--help"]))
        self.assertEqual(self.complete("quorvel-cli de"), ["decrypt-file", "decrypt-text"])
        for command in self.cli_commands():
            with self.subTest(command=command):
                self.assertEqual(self.complete(f"quorvel-cli {command} --"), self.options_of(command))
        # A value is not an option: after --out comes a folder, not another option.
        self.assertEqual(self.complete("quorvel-cli decrypt-file --out --"), [])

    def test_installed_programs_start_and_find_the_prefix_data(self):
        self.assertIn("Usage: quorvel-cli", self.cli_help())
        usage = self.run_tool([self.path("bin/quorvel"), "--help"])
        self.assertIn("Usage: quorvel", usage.stdout)
        # The package, its metadata and the program must tell the same version.
        version = self.run_tool([self.path("bin/quorvel"), "--version"]).stdout
        self.assertEqual(version, f"quorvel {os.environ['QUORVEL_VERSION']}\n")
        # A deployment's package puts its organisation file into PREFIX/share/quorvel.
        shared = self.path("share/quorvel/organisation.ini")
        # The folder holds the opener page when the build made it.
        os.makedirs(os.path.dirname(shared), exist_ok=True)
        try:
            with open(shared, "w", encoding="utf-8") as f:
                f.write("[Organisation]\nCompany=Example Ltd\n")
            check = self.run_tool([self.path("bin/quorvel"), "--check-installation"],
                                  extra_env={"QT_QPA_PLATFORM": "offscreen"}, check=False)
        finally:
            os.remove(shared)
            if not os.listdir(os.path.dirname(shared)):
                os.rmdir(os.path.dirname(shared))
        self.assertIn(f"program-folder: {self.path('bin')}\n", check.stdout)
        self.assertIn(f"organisation-file: {shared}\n", check.stdout)
        # A fresh home has no settings yet: the check says so and fails.
        self.assertIn("layout: none\n", check.stdout)
        self.assertEqual(check.returncode, 1)


if __name__ == "__main__":
    unittest.main()
