"""The window as assistive technology sees it.

The program runs on its own X server with the accessibility bridge on; a private session bus (the test runs under
dbus-run-session) carries the accessibility bus started here. Every step goes through AT-SPI only: controls are
found by role and name, text is typed through the editable-text interface and buttons are pressed through their
action. The test sets the program up on its first run, encrypts a message to an armoured text and checks that text
with quorvel-cli.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

QUORVEL = os.environ.get("QUORVEL_APP", "")
QUORVEL_CLI = os.environ.get("QUORVEL_CLI", "")
BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
TIMEOUT = 30.0

PASSWORD = "correct horse battery"
MESSAGE = "Hello from assistive technology \u2013 gr\u00fc\u00dfe!"
DATABASE_PASSWORD = "amber kettle 29 drifts north"  # strong: a weak one is questioned first


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it returns something true; fails with `what` when the time is up. Condition-driven, so
    a slow machine only takes longer."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def free_display():
    """A display number no X server uses, well above the ones people and other tests pick."""
    for number in range(190, 260):
        if not os.path.exists("/tmp/.X%d-lock" % number) and not os.path.exists("/tmp/.X11-unix/X%d" % number):
            return number
    raise AssertionError("no free X display number between 190 and 259")


class Harness:
    """Starts the X server, the accessibility bus and the program; stops them in reverse order."""

    def __init__(self):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="quorvel-atspi-")
        self.env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                          ("XDG_DATA_HOME", "home/.local/share"), ("XDG_CACHE_HOME", "home/.cache"),
                          ("XDG_STATE_HOME", "home/.local/state"), ("XDG_RUNTIME_DIR", "run")):
            path = os.path.join(self.root, sub)
            os.makedirs(path, exist_ok=True)
            os.chmod(path, 0o700)
            self.env[name] = path
        self.env["XDG_DOCUMENTS_DIR"] = os.path.join(self.env["HOME"], "Documents")
        # This process reads the tree through the same session bus and runtime folder.
        os.environ.update({k: self.env[k] for k in ("HOME", "XDG_RUNTIME_DIR")})

    def start_display(self):
        display = os.environ.get("QUORVEL_TEST_DISPLAY")
        for _ in range(5 if not display else 0):
            number = free_display()
            ready_read, ready_write = os.pipe()
            server = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(ready_write), "-screen", "0",
                                       "1280x900x24", "-nolisten", "tcp"], pass_fds=(ready_write,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(ready_write)
            if self._wait_ready(ready_read, server):
                self.processes.append(server)
                display = ":%d" % number
                break
            server.kill()
            server.wait()
        if not display:
            raise AssertionError("Xvfb did not start")
        self.env["DISPLAY"] = display
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env.pop("WAYLAND_DISPLAY", None)

    @staticmethod
    def _wait_ready(ready_read, server):
        """The server writes its display number once it accepts clients; it ends early when the number is taken."""
        with os.fdopen(ready_read, "rb") as ready:
            line = ready.readline()
        return bool(line.strip()) and server.poll() is None

    def start_accessibility_bus(self):
        launcher = next((path for path in BUS_LAUNCHERS if os.path.exists(path)), None)
        if not launcher:
            raise AssertionError("at-spi-bus-launcher not found (package at-spi2-core)")
        self.processes.append(subprocess.Popen([launcher, "--launch-immediately"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # Clients that ask for the accessibility bus before the launcher owns its name would settle on the session
        # bus instead and never see the program.
        wait_for("the accessibility bus launcher", self._bus_has_launcher)

    def _bus_has_launcher(self):
        asked = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                                "org.a11y.Bus"], env=self.env, capture_output=True, text=True, timeout=10)
        return asked.returncode == 0 and "true" in asked.stdout

    def start_program(self):
        env = dict(self.env)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        self.log_path = os.path.join(self.root, "quorvel.log")
        with open(self.log_path, "wb") as log:
            self.program = subprocess.Popen([QUORVEL], env=env, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(self.program)

    def program_log(self):
        try:
            with open(self.log_path, "rb") as log:
                return log.read()[-4000:].decode(errors="replace")
        except OSError:
            return ""

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


class EncryptThroughAssistiveTechnology(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("Xvfb", "gdbus") if not shutil.which(tool)]
        if missing or not QUORVEL or not QUORVEL_CLI:
            raise AssertionError("needs Xvfb, QUORVEL_APP and QUORVEL_CLI; missing: %s" % missing)
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise AssertionError("run under dbus-run-session: the test needs a private session bus")

    def setUp(self):
        self.harness = Harness()
        self.addCleanup(self.harness.stop)
        self.addCleanup(self.report_program_output)
        self.harness.start_display()
        self.harness.start_accessibility_bus()
        try:
            import pyatspi  # noqa: imported late: it connects to the accessibility bus started above
        except ImportError as error:
            raise AssertionError("python3-pyatspi is missing: %s" % error)
        self.atspi = pyatspi
        self.harness.start_program()

    def report_program_output(self):
        outcome = getattr(self, "_outcome", None)
        failed = outcome is not None and not getattr(outcome, "success", True)
        if failed and self.harness.program_log():
            sys.stderr.write("--- output of the program ---\n" + self.harness.program_log() + "\n")

    # --- reading the tree -------------------------------------------------------------------------------------------

    def application(self):
        def probe():
            desktop = self.atspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                if app is not None and app.name == "quorvel":
                    return app
            return None
        try:
            return wait_for("the program on the accessibility bus", probe)
        except AssertionError as error:
            desktop = self.atspi.Registry.getDesktop(0)
            names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
            raise AssertionError("%s; applications seen: %s; program output: %s"
                                 % (error, names, self.harness.program_log())) from None

    def showing(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_SHOWING)

    def find_all(self, root, role, name=None):
        found = []
        stack = [root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            try:
                if node.getRoleName() == role and (name is None or node.name == name) and self.showing(node):
                    found.append(node)
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:
                continue
            stack.extend(reversed(children))
        return found

    def find(self, role, name=None, within=None):
        """The one showing control of this role (and name); waits until there is exactly one."""
        def probe():
            matches = self.find_all(within or self.application(), role, name)
            return matches[0] if len(matches) == 1 else None
        try:
            return wait_for("%s %r" % (role, name), probe)
        except AssertionError as error:
            raise AssertionError("%s; the program shows:\n%s" % (error, self.describe(self.application()))) from None

    def describe(self, root, depth=0):
        """The showing part of the tree, one control a line, for failure messages."""
        lines = []
        try:
            if depth == 0 or self.showing(root):
                lines.append("  " * depth + "%s %r" % (root.getRoleName(), root.name))
                for index in range(root.childCount):
                    lines.append(self.describe(root.getChildAtIndex(index), depth + 1))
        except Exception as error:
            lines.append("  " * depth + "(unreadable: %s)" % error)
        return "\n".join(line for line in lines if line)

    # --- acting -----------------------------------------------------------------------------------------------------

    def type_into(self, field, text):
        self.assertTrue(field.getState().contains(self.atspi.STATE_EDITABLE), field.name)
        field.queryEditableText().setTextContents(text)

    def press(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("press", [n.lower() for n in names], "%s offers %s" % (button.name, names))
        action.doAction([n.lower() for n in names].index("press"))

    def text_of(self, accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    # --- the flow ---------------------------------------------------------------------------------------------------

    def set_up_first_run(self):
        """The first-run screen and the new contact database, filled in as a screen-reader user would."""
        for label, value in (("Firstname", "Ada"), ("Lastname", "Lovelace"), ("Email", "ada@example.org")):
            self.type_into(self.find("text", label), value)
        self.press(self.find("push button", "OK"))
        dialog = wait_for("the new database password dialog",
                          lambda: next(iter(self.find_all(self.application(), "dialog")), None))
        fields = wait_for("its two password fields",
                          lambda: (lambda f: f if len(f) == 2 else None)(self.find_all(dialog, "password text")))
        for field in fields:
            self.assertTrue(field.name, "a field of the database dialog has no name")
            self.type_into(field, DATABASE_PASSWORD)
        self.press(self.find("push button", "OK", within=dialog))

    def test_encrypt_a_message_to_an_armoured_text(self):
        self.set_up_first_run()

        # The toolbar is the row whose buttons include Settings.
        toolbar_encrypt = wait_for("the toolbar's encrypt button", lambda: next(
            (b for b in self.find_all(self.application(), "push button", "Encrypt")
             if self.find_all(b.parent, "push button", "Settings")), None))
        self.press(toolbar_encrypt)

        password = self.find("password text", "Password")
        message = self.find("text", "Text")
        send = wait_for("the send button beside the password field", lambda: next(
            (b for b in self.find_all(password.parent, "push button", "Encrypt")), None))
        self.type_into(password, PASSWORD)
        self.type_into(message, MESSAGE)
        self.press(send)

        # The format question: a plain armoured text.
        question = wait_for("the format question", lambda: next(iter(self.find_all(self.application(), "dialog")),
                                                                None))
        self.press(self.find("push button", "Plain text", within=question))

        result = wait_for("the armoured text on the result page", lambda: next(
            (t for t in self.find_all(self.application(), "text", "Encrypted content") if self.text_of(t)), None))
        armoured = self.text_of(result).strip()
        self.assertRegex(armoured, r"^[A-Za-z0-9+/=]+$")

        env = dict(self.harness.env, QUORVEL_PASSWORD=PASSWORD)
        opened = subprocess.run([QUORVEL_CLI, "decrypt-text", "--documents", os.path.join(self.harness.root, "cli")],
                                input=armoured.encode(), env=env, capture_output=True, timeout=60)
        self.assertEqual(opened.returncode, 0, opened.stderr.decode(errors="replace"))
        self.assertEqual(opened.stdout.decode("utf-8").rstrip("\r\n"), MESSAGE)


if __name__ == "__main__":
    unittest.main(verbosity=2)
