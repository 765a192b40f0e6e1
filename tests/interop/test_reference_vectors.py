"""The reference implementation against the golden vectors: it must open each of them to what the
manifest says, and its writers must reproduce them byte for byte from the manifest's nonce.

Run: python3 -m unittest -v test_reference_vectors   (from this folder)
"""

import hashlib
import json
import struct
import unittest
from pathlib import Path

import refformat
from sandbox import isolate_process_home

VECTORS_DIR = Path(__file__).resolve().parent.parent / "data" / "vectors"

# Vectors the writer cannot produce, by design: it always writes version 1 with a UTF-8 name
# list and never an "img" entry. They are still checked by decryption and by re-serialising.
NOT_WRITABLE = {
    "legacy_utf16_names.aes": "name list without version entry, in UTF-16LE",
    "with_img_entry.aes": "img entry, which writers never produce",
}


def setUpModule():
    unittest.addModuleCleanup(isolate_process_home())


def load_cases():
    manifest = json.loads((VECTORS_DIR / "manifest.json").read_text(encoding="utf-8"))
    return manifest["cases"]


def sha256(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


class ReferenceVectorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = load_cases()
        cls.assertTrue(cls, cls.cases, "manifest lists no vectors")

    def vector_bytes(self, case) -> bytes:
        return (VECTORS_DIR / case["file"]).read_bytes()

    def test_texts_decrypt_to_manifest_message(self):
        for case in (c for c in self.cases if c["kind"] == "text"):
            with self.subTest(vector=case["file"]):
                armoured = self.vector_bytes(case).decode("ascii")
                self.assertEqual(refformat.decrypt_text(case["password"], armoured), case["expect"]["message"])

    def test_packages_decrypt_to_manifest_content(self):
        for case in (c for c in self.cases if c["kind"] == "package"):
            with self.subTest(vector=case["file"]):
                expect = case["expect"]
                kind, message, files, img = refformat.decrypt_package(case["password"], self.vector_bytes(case))
                self.assertEqual(kind, expect["type"])
                self.assertEqual(message or "", expect["message"])
                opened = [[refformat.safe_file_name(name), sha256(data), len(data)] for name, data in files]
                self.assertEqual(opened, expect["files"])
                if "img_sha256" in expect:
                    self.assertIsNotNone(img)
                    self.assertEqual(sha256(img), expect["img_sha256"])
                else:
                    self.assertIsNone(img)

    def test_vectors_carry_no_seal(self):
        # Made before there were seals: they open, as "not verified".
        for case in self.cases:
            with self.subTest(vector=case["file"]):
                self.assertEqual(refformat.seal_status(case["password"], self.vector_bytes(case)),
                                 refformat.SEAL_NOT_VERIFIED)

    def test_every_vector_starts_with_its_nonce(self):
        for case in self.cases:
            with self.subTest(vector=case["file"]):
                ciphertext = refformat.unarmour(self.vector_bytes(case))
                self.assertEqual(ciphertext[:refformat.NONCE_SIZE].hex(), case["nonce"])

    def test_wrong_password_fails_every_vector(self):
        for case in self.cases:
            with self.subTest(vector=case["file"]):
                with self.assertRaises(refformat.FormatError):
                    refformat.open_container(case["password"] + "x", self.vector_bytes(case))

    def test_texts_reproduced_byte_for_byte(self):
        for case in (c for c in self.cases if c["kind"] == "text"):
            with self.subTest(vector=case["file"]):
                written = refformat.encrypt_text(case["password"], case["expect"]["message"],
                                                 bytes.fromhex(case["nonce"]))
                self.assertEqual(written.encode("ascii"), self.vector_bytes(case))

    def test_packages_reproduced_byte_for_byte(self):
        for case in (c for c in self.cases if c["kind"] == "package"):
            if case["file"] in NOT_WRITABLE:
                continue
            with self.subTest(vector=case["file"]):
                # File contents are known only by hash: take them from the vector, checked against it.
                _, _, stored_files, _ = refformat.decrypt_package(case["password"], self.vector_bytes(case))
                expected_files = case["expect"]["files"]
                self.assertEqual(len(stored_files), len(expected_files))
                for (name, data), (expected_name, digest, size) in zip(stored_files, expected_files):
                    self.assertEqual(refformat.safe_file_name(name), expected_name)
                    self.assertEqual((sha256(data), len(data)), (digest, size))
                written = refformat.encrypt_package(case["password"], case["expect"]["message"], stored_files,
                                                    bytes.fromhex(case["nonce"]))
                self.assertEqual(written.encode("ascii"), self.vector_bytes(case))

    def test_every_vector_reserialises_byte_for_byte(self):
        # Parsing and serialising again must not lose or reorder anything, even in legacy layouts.
        for case in self.cases:
            with self.subTest(vector=case["file"]):
                vector = self.vector_bytes(case)
                plaintext = refformat.decrypt_bytes(case["password"], refformat.unarmour(vector))
                container = refformat.parse_container(plaintext)
                ciphertext = refformat.encrypt_bytes(case["password"], container.serialise(),
                                                     bytes.fromhex(case["nonce"]))
                self.assertEqual(refformat.armour(ciphertext).encode("ascii"), vector)


class ReferenceFormatRulesTest(unittest.TestCase):
    """The reference's own building blocks, on cases the vectors do not reach."""

    def test_seal_verdicts(self):
        nonce = bytes(range(8))
        body = refformat.build_text_container("sealed")
        sealed = refformat.seal_container("pw", nonce, body)
        seal_entry = sealed[len(body):]
        extra = refformat.serialise_container([refformat.Entry(b"x", refformat.TYPE_STREAM, b"1")])
        wrong_type = seal_entry[:8] + struct.pack("<i", refformat.TYPE_STRING) + seal_entry[12:]
        cases = [
            ("sealed", sealed, refformat.SEAL_VERIFIED),
            ("upper-case name", body + seal_entry.replace(b"seal", b"SEAL"), refformat.SEAL_VERIFIED),
            ("no seal", body, refformat.SEAL_NOT_VERIFIED),
            ("cut inside the seal", sealed[:-1], refformat.SEAL_BROKEN),
            ("entry after the seal", sealed + extra, refformat.SEAL_BROKEN),
            ("seal as a string", body + wrong_type, refformat.SEAL_BROKEN),
            ("changed message", sealed.replace(b"sealed", b"Sealed"), refformat.SEAL_BROKEN),
            ("seal under another nonce", refformat.seal_container("pw", bytes(8), body), refformat.SEAL_BROKEN),
        ]
        for label, plaintext, expected in cases:
            with self.subTest(case=label):
                armoured = refformat.armour(refformat.encrypt_bytes("pw", plaintext, nonce))
                self.assertEqual(refformat.seal_status("pw", armoured), expected)
        with self.assertRaises(refformat.FormatError):
            refformat.seal_status("wrong", refformat.armour(refformat.encrypt_bytes("pw", sealed, nonce)))

    def test_key_derivation(self):
        cases = [
            ("abcdefghijklmnop", "abcdefghijklmnop".encode("utf-16-le")),  # 16 code units: raw
            ("\U0001F511abcdefghijklmn", "\U0001F511abcdefghijklmn".encode("utf-16-le")),
        ]
        for password, key in cases:
            with self.subTest(password=password):
                self.assertEqual(refformat.derive_key(password), key)
        for password in ("abcdefghijklmno", "abcdefghijklmnopq", "\U0001F511abcdefghijklmno"):
            with self.subTest(password=password):
                digest = hashlib.sha1(password.encode("utf-16-le")).digest()
                self.assertEqual(refformat.derive_key(password), digest + digest[:12])
        with self.assertRaises(ValueError):
            refformat.derive_key("")

    def test_group_of_four_decoding(self):
        cases = [
            ("", b""),
            ("QUJD", b"ABC"),
            ("QUI=", b"AB"),
            ("QQ==", b"A"),
            ("QUJDRA", b"ABC"),  # incomplete last group is ignored
            ("QUI=QUJD", b"ABABC"),  # a group after padding decodes normally
            ("Q===", b""),  # one character before '=' gives nothing
            ("QUJD\n", b"ABC"),  # trailing line break after the last group
            ("QUJD\r\n", b"ABC"),
            ("QU\nJD", b"\x41\x40\x09"),  # the break counts as a character and shifts the grouping
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(refformat.unarmour(text), expected)

    def test_armoured_length(self):
        for size in (1, 2, 3, 4, 100, 1024):
            with self.subTest(size=size):
                text = refformat.armour(refformat.encrypt_bytes("pw", bytes(size)))
                self.assertEqual(len(text), refformat.armoured_length(size))
        self.assertEqual(refformat.armour(refformat.encrypt_bytes("pw", b"")), "")

    def test_type_entry_example(self):
        container = refformat.Container()
        container.write_value("type", 3)
        self.assertEqual(container.serialise().hex(), "04000000" "74797065" "11000000" "01000000" "33")

    def test_parser_rejects_lengths_past_the_end(self):
        valid = refformat.build_text_container("hi")
        cases = {
            "cut inside data": valid[:-1],
            "cut inside a length": valid[:6],
            "huge name length": b"\xff\xff\xff\x7f" + valid,
            "trailing byte": valid + b"\x00",
        }
        for label, data in cases.items():
            with self.subTest(case=label):
                with self.assertRaises(refformat.FormatError):
                    refformat.parse_container(data)

    def test_lookup_ignores_case_and_takes_first(self):
        container = refformat.Container()
        container.write_value("TYPE", 1)
        container.write_value("msg", "first")
        container.write_value("Msg", "second")
        self.assertEqual(container.read_int("type"), 1)
        self.assertEqual(container.read_text("MSG"), "first")

    def test_name_list_encodings(self):
        names = ["a.txt", "Grüße.bin"]
        cases = [
            (1, b"\xef\xbb\xbf" + "a.txt\r\nGrüße.bin\r\n".encode("utf-8")),
            (1, "a.txt\nGrüße.bin".encode("utf-8")),
            (0, b"\xff\xfe" + "a.txt\rGrüße.bin\r\n".encode("utf-16-le")),
            (0, b"\xfe\xff" + "a.txt\r\nGrüße.bin".encode("utf-16-be")),
            (0, "a.txt\r\nGrüße.bin\r\n".encode("cp1252")),
        ]
        for version, data in cases:
            with self.subTest(version=version, data=data[:6]):
                self.assertEqual(refformat.parse_name_list(data, version), names)


if __name__ == "__main__":
    unittest.main()
