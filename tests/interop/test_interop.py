"""quorvel-cli against the independent reference implementation in refformat.py.

Every case runs in both directions: what the command-line program writes, the reference must
open to the same content (and the same container bytes), and what the reference writes, the
program must open. Wrong passwords and damaged input must fail without leaving files behind.

Run: QUORVEL_CLI=/path/to/quorvel-cli python3 -m unittest -v test_interop   (from this folder)
Random content comes from a fixed seed (QUORVEL_INTEROP_SEED to change it); the seed and the
case name are shown with every failure.
"""

import datetime
import hashlib
import json
import os
import random
import re
import subprocess
import unittest
from pathlib import Path

import refformat
from sandbox import Sandbox, files_in, isolate_process_home

SEED = int(os.environ.get("QUORVEL_INTEROP_SEED", "20240611"))
VECTORS_DIR = Path(__file__).resolve().parent.parent / "data" / "vectors"
CLI_TIMEOUT_SECONDS = 300

EXIT_OK = 0
EXIT_FAILURE = 1
EXIT_USAGE = 2

MESSAGE_FILE_NAME = "quorvel_msg.txt"
MB = 1024 * 1024
# Sizes around the Base64 group, the cipher block and the 1024-byte chunk edges, plus a large one.
FILE_SIZES = [0, 1, 2, 3, 15, 16, 17, 1023, 1024, 1025, 65536, 3 * MB]

MESSAGES = {
    "ascii": "Hello, World!",
    "non-ascii": "Grüße aus Köln – Привет, мир – 世界 🙂",
    "crlf": "first line\r\nsecond line\r\n\r\nlast line\r\n",
    "lone lf and tab": "a\nb\tc\n",
}

PASSWORDS = {
    "sha1 key": "correct horse battery",
    "raw key, 16 code units": "abcdefghijklmnop",
    "raw key with non-BMP": "\U0001F511abcdefghijklmn",
    "15 code units": "abcdefghijklmno",
    "17 code units": "abcdefghijklmnopq",
    "non-ascii": "Passwort-ä€ Ключ",
}

FILE_NAMES = ["report.bin", "foto 1 ü.jpg", "Привет мир.txt", "世界 🙂.dat", "no extension", "ÄÖÜß€.tar.gz"]


def random_text(rng: random.Random, length: int) -> str:
    alphabet = "abcxyzABC 0189.,;-_\r\näöüßéПривет世界🙂€"
    return "".join(rng.choice(alphabet) for _ in range(length))


def setUpModule():
    unittest.addModuleCleanup(isolate_process_home())


class CliTestCase(unittest.TestCase):
    cli: str = ""

    @classmethod
    def setUpClass(cls):
        cli = os.environ.get("QUORVEL_CLI", "")
        if not cli:
            raise unittest.SkipTest("QUORVEL_CLI is not set")
        if not os.access(cli, os.X_OK):
            raise AssertionError(f"QUORVEL_CLI={cli} is not an executable file")
        cls.cli = cli

    def setUp(self):
        self.sandbox = Sandbox()
        self.addCleanup(self.sandbox.close)
        # One generator per test, so a test's data does not depend on which tests ran before it.
        self.rng = random.Random(f"{SEED}:{self.id()}")

    def case(self, name: str, **details):
        """Labels a case so that a failure shows it with the seed that reproduces its data."""
        return self.subTest(case=name, seed=SEED, **details)

    def run_cli(self, args, password=None, stdin=b"", via="file"):
        env = dict(self.sandbox.env)
        command = [self.cli, *map(str, args)]
        if password is not None:
            if via == "file":
                command += ["--password-file", str(self.sandbox.write_password_file(password))]
            else:
                env["QUORVEL_PASSWORD"] = password
        return subprocess.run(command, input=stdin, capture_output=True, env=env, timeout=CLI_TIMEOUT_SECONDS,
                              check=False)

    def assert_exit(self, result, expected):
        self.assertEqual(result.returncode, expected,
                         f"exit status {result.returncode}, stderr: {result.stderr.decode(errors='replace')[-2000:]}")

    def write_inputs(self, files):
        """Writes (name, bytes) pairs, each into its own folder so equal names can coexist."""
        paths = []
        for name, content in files:
            path = self.sandbox.new_folder("in") / name
            path.write_bytes(content)
            paths.append(path)
        return paths

    def random_files(self, sizes):
        names = [FILE_NAMES[index % len(FILE_NAMES)] for index in range(len(sizes))]
        # Repeating names get a counter so that every file of one package is told apart.
        unique = [name if index < len(FILE_NAMES) else f"{index} {name}" for index, name in enumerate(names)]
        return [(name, self.rng.randbytes(size)) for name, size in zip(unique, sizes)]


class TextInteropTest(CliTestCase):
    def text_cases(self):
        cases = [(label, message, PASSWORDS["sha1 key"]) for label, message in MESSAGES.items()]
        cases += [(f"password {label}", "secret words", password) for label, password in PASSWORDS.items()]
        cases.append(("random 10000 characters", random_text(self.rng, 10000), PASSWORDS["non-ascii"]))
        return cases

    def test_cli_encrypts_reference_decrypts(self):
        for label, message, password in self.text_cases():
            with self.case(label):
                result = self.run_cli(["encrypt-text"], password, message.encode("utf-8"))
                self.assert_exit(result, EXIT_OK)
                armoured = result.stdout.decode("ascii")
                self.assertRegex(armoured, r"\A[A-Za-z0-9+/]*={0,2}\Z", "one line of Base64, no line end")
                # Sealed by default: 48 bytes of seal entry after the 32 + n of the message container.
                self.assertEqual(len(armoured), refformat.armoured_length(32 + len(message.encode("utf-8")) + 48))
                self.assertEqual(refformat.decrypt_text(password, armoured), message)
                self.assertEqual(refformat.seal_status(password, armoured), refformat.SEAL_VERIFIED)
                ciphertext = refformat.unarmour(armoured)
                plaintext = refformat.decrypt_bytes(password, ciphertext)
                self.assertEqual(plaintext, refformat.seal_container(password, ciphertext[:refformat.NONCE_SIZE],
                                                                     refformat.build_text_container(message)))

    def test_reference_encrypts_cli_decrypts(self):
        for label, message, password in self.text_cases():
            for via in ("file", "env"):
                with self.case(label, password_via=via):
                    armoured = refformat.encrypt_text(password, message)
                    result = self.run_cli(["decrypt-text"], password, armoured.encode("ascii"), via=via)
                    self.assert_exit(result, EXIT_OK)
                    self.assertEqual(result.stdout, message.encode("utf-8"))

    def test_password_file_line_ends(self):
        message = "line ends are not part of the password"
        password = PASSWORDS["raw key, 16 code units"]
        armoured = refformat.encrypt_text(password, message)
        for line_end in ("", "\n", "\r\n", "\nsecond line ignored\n"):
            with self.case(f"password file ending {line_end!r}"):
                path = self.sandbox.write_password_file(password, line_end)
                result = self.run_cli(["decrypt-text", "--password-file", path], stdin=armoured.encode("ascii"))
                self.assert_exit(result, EXIT_OK)
                self.assertEqual(result.stdout, message.encode("utf-8"))

    def test_each_encryption_uses_a_new_nonce(self):
        password, message = PASSWORDS["sha1 key"], "same message twice"
        first, second = (self.run_cli(["encrypt-text"], password, message.encode()).stdout for _ in range(2))
        self.assertEqual(len(first), len(second))
        nonces = [refformat.unarmour(text)[:refformat.NONCE_SIZE] for text in (first, second)]
        self.assertNotEqual(nonces[0], nonces[1])
        self.assertNotEqual(nonces[0], bytes(refformat.NONCE_SIZE))
        for text in (first, second):
            self.assertEqual(refformat.decrypt_text(password, text.decode("ascii")), message)

    def test_empty_message_is_not_encrypted(self):
        result = self.run_cli(["encrypt-text"], PASSWORDS["sha1 key"], b"")
        self.assertIn(result.returncode, (EXIT_FAILURE, EXIT_USAGE))
        self.assertEqual(result.stdout, b"")

    def test_cli_decrypts_special_containers(self):
        password = PASSWORDS["sha1 key"]
        files_container = refformat.build_files_container("not shown as text", [("a.txt", b"abc")])
        cases = {
            # A message entry holding nothing is still a valid message.
            "empty msg entry": (refformat.build_text_container(""), b""),
            # A pasted package decrypts, but only message texts have a message to show.
            "files package pasted as text": (files_container, b""),
            "upper-case entry names": (bytes.fromhex("04000000") + b"TYPE" + bytes.fromhex("11000000 01000000")
                                       + b"1" + bytes.fromhex("03000000") + b"MSG"
                                       + bytes.fromhex("00010000 02000000") + b"hi", b"hi"),
        }
        for label, (container, expected) in cases.items():
            with self.case(label):
                armoured = refformat.armour(refformat.encrypt_bytes(password, container))
                result = self.run_cli(["decrypt-text"], password, armoured.encode("ascii"))
                self.assert_exit(result, EXIT_OK)
                self.assertEqual(result.stdout, expected)

    def test_armour_layout_rules(self):
        password, message = PASSWORDS["sha1 key"], "layout of the armoured text"
        # A seeded nonce keeps the garbage behind a shifted grouping the same from run to run.
        armoured = refformat.encrypt_text(password, message, self.rng.randbytes(refformat.NONCE_SIZE))
        cases = [
            ("line feed after the end", armoured + "\n", EXIT_OK),
            ("CR LF after the end", armoured + "\r\n", EXIT_OK),
            # A break after the "type" entry only garbles the message; inside it, the text fails.
            ("line break inside the type entry", armoured[:16] + "\n" + armoured[16:], EXIT_FAILURE),
            ("leading space", " " + armoured, EXIT_FAILURE),
            ("not base64 at all", "this is no armoured text at all!", EXIT_FAILURE),
        ]
        for label, text, expected in cases:
            with self.case(label):
                result = self.run_cli(["decrypt-text"], password, text.encode("ascii"))
                self.assert_exit(result, expected)
                self.assertEqual(result.stdout, message.encode() if expected == EXIT_OK else b"")

    def test_wrong_password_fails_both_ways(self):
        message = "for the right reader only"
        with self.case("cli text, reference with wrong password"):
            armoured = self.run_cli(["encrypt-text"], "right password", message.encode()).stdout.decode("ascii")
            with self.assertRaises(refformat.FormatError):
                refformat.decrypt_text("wrong password", armoured)
        with self.case("reference text, cli with wrong password"):
            armoured = refformat.encrypt_text("right password", message)
            result = self.run_cli(["decrypt-text"], "wrong password", armoured.encode("ascii"))
            self.assert_exit(result, EXIT_FAILURE)
            self.assertEqual(result.stdout, b"")

    def test_copies_stay_inside_home(self):
        # The engine keeps copies of texts it handles; they must land under the (temporary) HOME.
        password, message = PASSWORDS["sha1 key"], "kept as a copy\r\nsecond line"
        armoured = self.run_cli(["encrypt-text"], password, message.encode()).stdout
        stored = [path for path in files_in(self.sandbox.home) if path.read_bytes() == armoured]
        self.assertEqual(len(stored), 1, "exactly one copy of the armoured text under HOME")
        self.assertTrue(stored[0].name.endswith("plain.aes"), stored[0])

        incoming = refformat.encrypt_text(password, message)
        self.assert_exit(self.run_cli(["decrypt-text"], password, incoming.encode()), EXIT_OK)
        contents = {path.read_bytes() for path in files_in(self.sandbox.home)}
        self.assertIn(incoming.encode("ascii"), contents, "received text kept unchanged")
        self.assertIn(refformat.UTF8_BOM + message.encode() + b"\r\n", contents, "message kept with BOM and CR LF")


class PackageInteropTest(CliTestCase):
    own_id = "U1001"

    def encrypt_files_cli(self, password, files, message=None, message_via="argument", peer_id=None, out=None):
        """Packs with the CLI; returns (result, out folder)."""
        out = out or self.sandbox.unused_path("encrypted")
        args = ["encrypt-files", "--out", out, "--own-id", self.own_id]
        if peer_id is not None:
            args += ["--peer-id", peer_id]
        if message is not None:
            if message_via == "argument":
                args += ["--message", message]
            else:
                message_file = self.sandbox.unused_path("message.txt")
                message_file.write_bytes(message.encode("utf-8"))
                args += ["--message-file", message_file]
        args += self.write_inputs(files)
        return self.run_cli(args, password), out

    def decrypt_file_cli(self, password, package_text, out=None):
        """Opens package bytes with the CLI; returns (result, out folder)."""
        package = self.sandbox.unused_path("incoming.aes")
        package.write_bytes(package_text if isinstance(package_text, bytes) else package_text.encode("ascii"))
        out = out or self.sandbox.unused_path("decrypted") / "nested"
        return self.run_cli(["decrypt-file", "--out", out, package], password), out

    def printed_paths(self, result):
        return [Path(line) for line in result.stdout.decode("utf-8").splitlines() if line]

    def expected_package_path(self, out, peer_id, counter="", day=None):
        peer = peer_id or "nsu"
        day = (day or datetime.date.today()).isoformat()
        return out / peer / f"{day}_{self.own_id}-{peer}_msg{counter}.aes"

    def package_cases(self):
        return [
            ("all sizes with message", "Two files and a message. Ünïcödé", "argument", "U2002", FILE_SIZES),
            ("message from file with CR LF", MESSAGES["crlf"], "file", "U2002", [10, 20]),
            ("no message, nsu", None, "argument", None, [100]),
            ("empty file only", "only an empty file", "argument", "U2002", [0]),
            ("large file only", None, "argument", "U2002", [3 * MB + 1]),
            ("random message", random_text(self.rng, 2000), "file", "U2002", [1, 2, 3]),
        ]

    def test_cli_packs_reference_opens(self):
        password = PASSWORDS["sha1 key"]
        for label, message, message_via, peer_id, sizes in self.package_cases():
            with self.case(label):
                files = self.random_files(sizes)
                before = datetime.date.today()
                result, out = self.encrypt_files_cli(password, files, message, message_via, peer_id)
                self.assert_exit(result, EXIT_OK)
                package = Path(result.stdout.decode("utf-8").strip())
                # The local date may change while the program runs.
                self.assertIn(package, {self.expected_package_path(out, peer_id, day=day)
                                        for day in (before, datetime.date.today())})
                self.assertEqual(files_in(out), [package], "the package is the only file written")
                text = package.read_bytes()
                self.assertRegex(text, rb"\A[A-Za-z0-9+/]*={0,2}\Z", "ASCII Base64 only, no BOM, no line end")

                kind, opened_message, opened_files, img = refformat.decrypt_package(password, text)
                self.assertEqual(kind, refformat.KIND_FILES)
                self.assertEqual(opened_message, message or None, "no msg entry without a message")
                self.assertEqual([name for name, _ in opened_files], [name for name, _ in files])
                for (name, content), (_, opened) in zip(files, opened_files):
                    self.assertEqual(hashlib.sha256(opened).hexdigest(), hashlib.sha256(content).hexdigest(), name)
                self.assertIsNone(img)
                # Entry order, version entry, name-list layout and the seal last must match to the byte.
                ciphertext = refformat.unarmour(text)
                plaintext = refformat.decrypt_bytes(password, ciphertext)
                expected = refformat.seal_container(password, ciphertext[:refformat.NONCE_SIZE],
                                                    refformat.build_files_container(message or "", files))
                self.assertTrue(plaintext == expected, "container bytes differ from the reference layout")
                self.assertEqual(refformat.seal_status(password, text), refformat.SEAL_VERIFIED)

    def test_reference_packs_cli_opens(self):
        password = PASSWORDS["non-ascii"]
        for label, message, _, _, sizes in self.package_cases():
            with self.case(label):
                files = self.random_files(sizes)
                result, out = self.decrypt_file_cli(password, refformat.encrypt_package(password, message, files))
                self.assert_exit(result, EXIT_OK)
                expected = ([out / MESSAGE_FILE_NAME] if message else []) + [out / name for name, _ in files]
                self.assertEqual([path.resolve() for path in self.printed_paths(result)],
                                 [path.resolve() for path in expected])
                self.assertEqual(files_in(out), sorted(expected))
                if message:
                    self.assertEqual((out / MESSAGE_FILE_NAME).read_bytes(), message.encode("utf-8"),
                                     "message file: UTF-8, no BOM, no added line end")
                for name, content in files:
                    self.assertTrue((out / name).read_bytes() == content, f"content of {name}")

    def test_message_package_opens_as_file_and_as_text(self):
        password, message = PASSWORDS["sha1 key"], "A message package, no files."
        package = refformat.encrypt_package(password, message, [])
        result, out = self.decrypt_file_cli(password, package)
        self.assert_exit(result, EXIT_OK)
        self.assertEqual(files_in(out), [out / MESSAGE_FILE_NAME])
        self.assertEqual((out / MESSAGE_FILE_NAME).read_bytes(), message.encode())
        result = self.run_cli(["decrypt-text"], password, package.encode("ascii"))
        self.assert_exit(result, EXIT_OK)
        self.assertEqual(result.stdout, message.encode())

    def test_package_names_count_up(self):
        password = PASSWORDS["sha1 key"]
        files = self.random_files([5])
        for peer_id in ("U2002", None):
            with self.case(f"peer {peer_id or 'nsu'}"):
                out = self.sandbox.unused_path("encrypted")
                written = []
                for _ in range(3):
                    result, _ = self.encrypt_files_cli(password, files, peer_id=peer_id, out=out)
                    self.assert_exit(result, EXIT_OK)
                    written.append(Path(result.stdout.decode("utf-8").strip()))
                self.assertEqual(written, [self.expected_package_path(out, peer_id, counter)
                                           for counter in ("", "1", "2")])
                for package in written:
                    self.assertEqual(refformat.decrypt_package(password, package.read_bytes())[2], files)

    def test_same_name_twice(self):
        password = PASSWORDS["sha1 key"]
        files = [("same.txt", b"first"), ("same.txt", b"second")]
        with self.case("cli packs"):
            result, _ = self.encrypt_files_cli(password, files)
            self.assert_exit(result, EXIT_OK)
            package = Path(result.stdout.decode("utf-8").strip()).read_bytes()
            self.assertEqual(refformat.decrypt_package(password, package)[2], files)
        with self.case("cli opens: the later file wins"):
            result, out = self.decrypt_file_cli(password, refformat.encrypt_package(password, "", files))
            self.assert_exit(result, EXIT_OK)
            self.assertEqual(files_in(out), [out / "same.txt"])
            self.assertEqual((out / "same.txt").read_bytes(), b"second")

    def test_wrong_password_leaves_no_files(self):
        files = self.random_files([1000, 0])
        with self.case("reference package, cli with wrong password"):
            package = refformat.encrypt_package("right password", "hidden", files)
            result, out = self.decrypt_file_cli("wrong password", package)
            self.assert_exit(result, EXIT_FAILURE)
            self.assertEqual(files_in(out), [])
        with self.case("cli package, reference with wrong password"):
            result, _ = self.encrypt_files_cli("right password", files, "hidden")
            package = Path(result.stdout.decode("utf-8").strip()).read_bytes()
            with self.assertRaises(refformat.FormatError):
                refformat.decrypt_package("wrong password", package)

    def test_damaged_package_framing(self):
        password = PASSWORDS["sha1 key"]
        files = self.random_files([300])
        nonce = self.rng.randbytes(refformat.NONCE_SIZE)
        package = refformat.encrypt_package(password, "framing", files, nonce).encode("ascii")
        cases = [
            ("line break at the end", package + b"\r\n", EXIT_OK),
            # Shifts the Base64 grouping inside the file's bytes: the rest of the container is garbage.
            ("line break inside the type entry", package[:16] + b"\r\n" + package[16:],
             EXIT_FAILURE),
            ("UTF-8 byte-order mark in front", refformat.UTF8_BOM + package, EXIT_FAILURE),
            ("line break in front", b"\n" + package, EXIT_FAILURE),
            ("space in front", b" " + package, EXIT_FAILURE),
            ("empty file", b"", EXIT_FAILURE),
        ]
        for label, data, expected in cases:
            with self.case(label):
                result, out = self.decrypt_file_cli(password, data)
                self.assert_exit(result, expected)
                if expected == EXIT_OK:
                    self.assertEqual((out / files[0][0]).read_bytes(), files[0][1])
                else:
                    self.assertEqual(files_in(out), [])

    def test_stored_names_cannot_leave_the_output_folder(self):
        password = PASSWORDS["sha1 key"]
        absolute = self.sandbox.root / "absolute.txt"
        hostile = ["../escape.txt", "../../escape2.txt", "sub/dir/inner.txt", str(absolute)]
        files = [(name, f"content of {name}".encode()) for name in hostile]
        result, out = self.decrypt_file_cli(password, refformat.encrypt_package(password, "", files))
        self.assertIn(result.returncode, (EXIT_OK, EXIT_FAILURE))
        last_components = {refformat.safe_file_name(name) for name in hostile}
        outside = [path for path in files_in(self.sandbox.root)
                   if path.name in last_components and not path.is_relative_to(out)]
        self.assertEqual(outside, [], "files written outside the output folder")
        if result.returncode == EXIT_OK:
            for name, content in files:
                self.assertEqual((out / refformat.safe_file_name(name)).read_bytes(), content)

    def test_golden_vectors_open_with_cli(self):
        manifest = json.loads((VECTORS_DIR / "manifest.json").read_text(encoding="utf-8"))
        for vector in (case for case in manifest["cases"] if case["kind"] == "package"):
            with self.case(vector["file"]):
                expect = vector["expect"]
                result, out = self.decrypt_file_cli(vector["password"], (VECTORS_DIR / vector["file"]).read_bytes())
                self.assert_exit(result, EXIT_OK)
                written = {path.name: path.read_bytes() for path in files_in(out)}
                if expect["message"]:
                    self.assertEqual(written.pop(MESSAGE_FILE_NAME), expect["message"].encode("utf-8"))
                if "img_sha256" in expect:
                    images = [name for name in written if re.fullmatch(r"img_\d{8}-\d{6}\.jpg", name)]
                    self.assertEqual(len(images), 1, sorted(written))
                    self.assertEqual(hashlib.sha256(written.pop(images[0])).hexdigest(), expect["img_sha256"])
                opened = sorted([name, hashlib.sha256(data).hexdigest(), len(data)] for name, data in written.items())
                self.assertEqual(opened, sorted(expect["files"]))
                self.assertEqual(len(self.printed_paths(result)), len(files_in(out)))


def flip_plaintext_bit(armoured: str | bytes, offset: int, mask: int = 0x04) -> str:
    """Flips one plaintext bit without the password: in OFB a ciphertext bit flips the same plaintext bit."""
    ciphertext = bytearray(refformat.unarmour(armoured))
    ciphertext[refformat.NONCE_SIZE + offset] ^= mask
    return refformat.armour(bytes(ciphertext))


class SealInteropTest(CliTestCase):
    password = PASSWORDS["sha1 key"]
    own_id = PackageInteropTest.own_id
    decrypt_file_cli = PackageInteropTest.decrypt_file_cli

    def seal_line(self, result):
        lines = [line for line in result.stderr.decode(errors="replace").splitlines() if line.startswith("seal: ")]
        return lines[0] if lines else None

    def test_no_seal_writes_exactly_the_old_bytes(self):
        message = "no seal for an old peer"
        result = self.run_cli(["encrypt-text", "--no-seal"], self.password, message.encode())
        self.assert_exit(result, EXIT_OK)
        armoured = result.stdout.decode("ascii")
        self.assertEqual(refformat.decrypt_bytes(self.password, refformat.unarmour(armoured)),
                         refformat.build_text_container(message))
        self.assertEqual(refformat.seal_status(self.password, armoured), refformat.SEAL_NOT_VERIFIED)

        files = self.random_files([10, 3000])
        out = self.sandbox.unused_path("encrypted")
        args = ["encrypt-files", "--no-seal", "--out", out, "--own-id", self.own_id, "--message", message]
        result = self.run_cli(args + self.write_inputs(files), self.password)
        self.assert_exit(result, EXIT_OK)
        package = Path(result.stdout.decode("utf-8").strip()).read_bytes()
        self.assertEqual(refformat.decrypt_bytes(self.password, refformat.unarmour(package)),
                         refformat.build_files_container(message, files))

    def test_reference_sealed_and_unsealed_input(self):
        files = self.random_files([700])
        for sealed in (True, False):
            package = refformat.encrypt_package(self.password, "hello", files, seal=sealed)
            text = refformat.encrypt_text(self.password, "hello", seal=sealed)
            expected = "seal: verified" if sealed else "seal: not verified"
            for require in (False, True):
                options = ["--require-seal"] if require else []
                refused = require and not sealed
                with self.case(f"package sealed={sealed} require={require}"):
                    out = self.sandbox.unused_path("decrypted")
                    package_path = self.sandbox.unused_path("in.aes")
                    package_path.write_bytes(package.encode("ascii"))
                    result = self.run_cli(["decrypt-file", *options, "--out", out, package_path], self.password)
                    self.assert_exit(result, EXIT_FAILURE if refused else EXIT_OK)
                    if refused:
                        self.assertIn(b"unsealed packages are not accepted", result.stderr)
                        self.assertEqual(files_in(out) if out.exists() else [], [])
                    else:
                        self.assertEqual(self.seal_line(result), expected)
                        self.assertEqual((out / files[0][0]).read_bytes(), files[0][1])
                with self.case(f"text sealed={sealed} require={require}"):
                    result = self.run_cli(["decrypt-text", *options], self.password, text.encode("ascii"))
                    self.assert_exit(result, EXIT_FAILURE if refused else EXIT_OK)
                    self.assertEqual(result.stdout, b"" if refused else b"hello")
                    if not refused:
                        self.assertEqual(self.seal_line(result), expected)

    def test_changed_input_is_refused_and_leaves_nothing(self):
        files = self.random_files([2000])
        package = refformat.encrypt_package(self.password, "a message", files, seal=True)
        plaintext = refformat.decrypt_bytes(self.password, refformat.unarmour(package))
        entries, _ = refformat._whole_entries(plaintext)
        offsets = {entry.name: start for start, entry in entries}
        cases = [
            ("file bytes", offsets[b"0"] + 4 + 1 + 8 + 1000),
            ("name list", offsets[b"files"] + 4 + 5 + 8 + 4),
            ("the message", offsets[b"msg"] + 4 + 3 + 8),
            ("seal tag", len(plaintext) - 1),
        ]
        for label, offset in cases:
            with self.case(label):
                changed = flip_plaintext_bit(package, offset)
                self.assertEqual(refformat.seal_status(self.password, changed), refformat.SEAL_BROKEN)
                # A reader that knows nothing of seals opens it without noticing.
                refformat.decrypt_package(self.password, changed)
                out = self.sandbox.unused_path("decrypted")
                package_path = self.sandbox.unused_path("in.aes")
                package_path.write_bytes(changed.encode("ascii"))
                result = self.run_cli(["decrypt-file", "--out", out, package_path], self.password)
                self.assert_exit(result, EXIT_FAILURE)
                self.assertIn(b"changed or damaged after it was packed", result.stderr)
                self.assertEqual(files_in(out) if out.exists() else [], [])
                self.assertEqual([path for path in files_in(self.sandbox.home) if path.suffix == ".aes"], [])
                result = self.run_cli(["decrypt-text"], self.password, changed.encode("ascii"))
                self.assert_exit(result, EXIT_FAILURE)
                self.assertEqual(result.stdout, b"")

    def test_golden_vectors_open_not_verified(self):
        manifest = json.loads((VECTORS_DIR / "manifest.json").read_text(encoding="utf-8"))
        for vector in (case for case in manifest["cases"] if case["kind"] == "package"):
            with self.case(vector["file"]):
                result, _ = self.decrypt_file_cli(vector["password"], (VECTORS_DIR / vector["file"]).read_bytes())
                self.assert_exit(result, EXIT_OK)
                self.assertEqual(self.seal_line(result), "seal: not verified")


class UsageTest(CliTestCase):
    def test_usage_errors(self):
        existing = self.sandbox.unused_path("input.bin")
        existing.write_bytes(b"data")
        missing = self.sandbox.unused_path("missing.bin")
        out = self.sandbox.unused_path("out")
        password = "some password"
        cases = [
            ("no command", [], password),
            ("unknown command", ["scramble"], password),
            ("no password", ["encrypt-text"], None),
            ("password as an argument", ["encrypt-text", "--password", password], None),
            ("password file missing", ["encrypt-text", "--password-file", missing], None),
            ("package missing", ["decrypt-file", "--out", out, missing], password),
            ("file to pack missing", ["encrypt-files", "--out", out, "--own-id", "U1", existing, missing], password),
            ("nothing to pack", ["encrypt-files", "--out", out, "--own-id", "U1"], password),
        ]
        for label, args, case_password in cases:
            with self.case(label):
                result = self.run_cli(args, case_password, b"some message")
                self.assert_exit(result, EXIT_USAGE)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(files_in(out), [], "no package written")


if __name__ == "__main__":
    unittest.main()
