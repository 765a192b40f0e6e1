"""Temporary HOME and XDG folders, so that no test reads or writes the real user's files."""

import os
import tempfile
from pathlib import Path

HOME_VARIABLES = ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                  "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR")


def make_home(root: Path) -> dict[str, str]:
    """Creates a home below root and returns the environment variables that point at it."""
    home = root / "home"
    folders = {
        "HOME": home,
        "XDG_CONFIG_HOME": home / ".config",
        "XDG_DATA_HOME": home / ".local" / "share",
        "XDG_CACHE_HOME": home / ".cache",
        "XDG_STATE_HOME": home / ".local" / "state",
        "XDG_RUNTIME_DIR": root / "runtime",
    }
    for folder in folders.values():
        folder.mkdir(parents=True, exist_ok=True)
    folders["XDG_RUNTIME_DIR"].chmod(0o700)
    return {name: str(path) for name, path in folders.items()}


def isolate_process_home():
    """Points this process (and so every child it starts) at a temporary home; returns the undo."""
    temp = tempfile.TemporaryDirectory(prefix="quorvel-interop-process-")
    saved = {name: os.environ.get(name) for name in HOME_VARIABLES}
    for name in HOME_VARIABLES:
        os.environ.pop(name, None)
    os.environ.update(make_home(Path(temp.name)))

    def undo():
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        temp.cleanup()

    return undo


def files_in(folder: Path) -> list[Path]:
    if not folder.exists():
        return []
    return sorted(path for path in folder.rglob("*") if path.is_file())


class Sandbox:
    """A home of its own plus work folders for one test; env is what child processes get."""

    def __init__(self) -> None:
        self._temp = tempfile.TemporaryDirectory(prefix="quorvel-interop-")
        self.root = Path(self._temp.name)
        self.work = self.root / "work"
        self.work.mkdir()
        self.env = {name: value for name, value in os.environ.items()
                    if name not in HOME_VARIABLES and name != "QUORVEL_PASSWORD"}
        self.env.update(make_home(self.root))
        self.env.update({"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8"})
        self.home = Path(self.env["HOME"])
        self._counter = 0

    def close(self) -> None:
        self._temp.cleanup()

    def new_folder(self, label: str) -> Path:
        folder = self.unused_path(label)
        folder.mkdir(parents=True)
        return folder

    def unused_path(self, label: str) -> Path:
        self._counter += 1
        return self.work / f"{self._counter:03d}-{label}"

    def write_password_file(self, password: str, line_end: str = "\n") -> Path:
        path = self.unused_path("password")
        path.touch(mode=0o600)
        path.write_bytes((password + line_end).encode("utf-8"))
        return path
