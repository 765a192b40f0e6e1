"""Independent reference implementation of the quorvel package and armoured-text format.

Written from the format description alone, sharing no code with the C++ engine, so that the
interoperability tests compare two implementations instead of one implementation with itself.
Python standard library only; AES-256-OFB comes from the `openssl` command-line tool.

Layers, bottom up:
  key and cipher  derive_key, ofb_encrypt, encrypt_bytes, decrypt_bytes
  armour          armour (Base64 encode), unarmour (group-of-four decode)
  container       serialise_container, parse_container, Container
  seal            seal_container, seal_status (a keyed hash appended as the last entry)
  messages        encrypt_text, decrypt_text
  packages        encrypt_package, decrypt_package

Readers that know nothing of seals (decrypt_text, decrypt_package) open sealed input as they are:
the seal is one more entry, looked up by nobody.
"""

from __future__ import annotations

import base64
import hashlib
import hmac
import os
import re
import struct
import subprocess
from dataclasses import dataclass

# The tool is taken from PATH unless the build names one.
OPENSSL = os.environ.get("QUORVEL_OPENSSL", "openssl")

NONCE_SIZE = 8
KEY_SIZE = 32

TYPE_UI1 = 17
TYPE_STRING = 256
TYPE_STREAM = 32768
# Codes up to this one hold a value's text form; above it the entry is a raw stream.
LAST_VALUE_TYPE = 16384

KIND_MESSAGE = 1
KIND_FILES = 3
FILES_VERSION = 1

UTF8_BOM = b"\xef\xbb\xbf"
UTF16LE_BOM = b"\xff\xfe"
UTF16BE_BOM = b"\xfe\xff"
# Name lists without version and without byte-order mark come from Windows machines.
LEGACY_CODE_PAGE = "cp1252"

BASE64_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


class FormatError(Exception):
    """Input that does not decrypt to a well-formed container (wrong password, damage, foreign data)."""


# --------------------------------------------------------------------------------------------
# Key and cipher


def derive_key(password: str) -> bytes:
    """AES-256 key from a password: its UTF-16LE bytes if exactly 32, else SHA-1 padded to 32."""
    if not password:
        raise ValueError("empty password")
    # surrogatepass keeps lone surrogates; characters outside the BMP become two code units anyway.
    encoded = password.encode("utf-16-le", "surrogatepass")
    if len(encoded) == KEY_SIZE:
        return encoded
    digest = hashlib.sha1(encoded).digest()
    return digest + digest[:12]


def ofb_encrypt(key: bytes, iv: bytes, data: bytes) -> bytes:
    """AES-256-OFB through the openssl tool (the same operation decrypts)."""
    if not data:
        return b""
    result = subprocess.run(
        [OPENSSL, "enc", "-aes-256-ofb", "-K", key.hex(), "-iv", iv.hex(), "-nosalt"],
        input=data,
        capture_output=True,
        check=False,
    )
    if result.returncode != 0 or len(result.stdout) != len(data):
        raise RuntimeError(f"openssl enc failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def new_nonce() -> bytes:
    return os.urandom(NONCE_SIZE)


def _iv_from_nonce(nonce: bytes) -> bytes:
    return nonce + bytes(8)


def encrypt_bytes(password: str, plaintext: bytes, nonce: bytes | None = None) -> bytes:
    """Nonce followed by the OFB body; an empty plaintext gives an empty ciphertext."""
    if not plaintext:
        derive_key(password)  # an empty password is still an error
        return b""
    nonce = new_nonce() if nonce is None else bytes(nonce)
    if len(nonce) != NONCE_SIZE:
        raise ValueError("nonce must be 8 bytes")
    return nonce + ofb_encrypt(derive_key(password), _iv_from_nonce(nonce), plaintext)


def decrypt_bytes(password: str, ciphertext: bytes) -> bytes:
    """Inverse of encrypt_bytes; never checks anything, a wrong password gives garbage."""
    key = derive_key(password)
    if len(ciphertext) <= NONCE_SIZE:
        return b""
    return ofb_encrypt(key, _iv_from_nonce(ciphertext[:NONCE_SIZE]), ciphertext[NONCE_SIZE:])


# --------------------------------------------------------------------------------------------
# Armour


def armour(data: bytes) -> str:
    return base64.b64encode(data).decode("ascii")


# Characters outside the alphabet decode as 0: the content check one level up rejects the result.
_DECODE_TABLE = [0] * 256
for _index, _char in enumerate(BASE64_ALPHABET):
    _DECODE_TABLE[ord(_char)] = _index


def unarmour(text: str | bytes) -> bytes:
    """Group-of-four Base64 decoding.

    Every character counts (blanks and line breaks shift the grouping), an incomplete last
    group is ignored, and within a group decoding stops at the first '=' while later groups
    are decoded normally.
    """
    if isinstance(text, str):
        # Package files are read byte for byte; anything beyond Latin-1 is outside the alphabet.
        data = text.encode("latin-1", "replace")
    else:
        data = bytes(text)
    table = _DECODE_TABLE
    out = bytearray()
    pad = ord("=")
    for start in range(0, len(data) - len(data) % 4, 4):
        group = data[start:start + 4]
        if pad not in group:
            bits = (table[group[0]] << 18) | (table[group[1]] << 12) | (table[group[2]] << 6) | table[group[3]]
            out += bits.to_bytes(3, "big")
            continue
        taken = group[:group.index(pad)]
        if len(taken) < 2:
            continue
        bits = 0
        for char in taken:
            bits = (bits << 6) | table[char]
        bits <<= 6 * (4 - len(taken))
        out += bits.to_bytes(3, "big")[:len(taken) - 1]
    return bytes(out)


def armoured_length(plaintext_length: int) -> int:
    """Characters of armoured text for a plaintext of this many bytes."""
    if plaintext_length == 0:
        return 0
    return 4 * -(-(plaintext_length + NONCE_SIZE) // 3)


# --------------------------------------------------------------------------------------------
# Container


@dataclass(frozen=True)
class Entry:
    name: bytes
    type_code: int
    data: bytes


class Container:
    """Ordered entries; lookups are case-insensitive and use the first entry of a name."""

    def __init__(self, entries: list[Entry] | None = None) -> None:
        self.entries: list[Entry] = list(entries or [])

    def write_value(self, name: str, value: int | str) -> None:
        if isinstance(value, int):
            if not 0 <= value <= 255:
                raise ValueError("8-bit unsigned value expected")
            self.entries.append(Entry(name.encode("ascii"), TYPE_UI1, str(value).encode("ascii")))
        else:
            self.entries.append(Entry(name.encode("ascii"), TYPE_STRING, value.encode("utf-8")))

    def write_stream(self, name: str, data: bytes) -> None:
        self.entries.append(Entry(name.encode("ascii"), TYPE_STREAM, bytes(data)))

    def find(self, name: str) -> Entry | None:
        wanted = name.lower()
        for entry in self.entries:
            if entry.name.decode("latin-1").lower() == wanted:
                return entry
        return None

    def exists(self, name: str) -> bool:
        return self.find(name) is not None

    def read_int(self, name: str, default: int = 0) -> int:
        """Integer value of the first entry of a name; raises FormatError if its text is no integer."""
        entry = self.find(name)
        if entry is None or entry.type_code > LAST_VALUE_TYPE:
            # An absent entry or a stream reads as an empty value, which is 0 as an integer.
            return default
        try:
            return int(entry.data.decode("ascii").strip())
        except (UnicodeDecodeError, ValueError) as error:
            raise FormatError(f"entry {name!r} does not hold an integer: {entry.data[:20]!r}") from error

    def read_text(self, name: str) -> str | None:
        """Text of a value entry as UTF-8; '' for a stream entry, None when absent."""
        entry = self.find(name)
        if entry is None:
            return None
        if entry.type_code > LAST_VALUE_TYPE:
            return ""
        return entry.data.decode("utf-8", "replace")

    def read_stream(self, name: str) -> bytes | None:
        """Bytes of a stream entry; b'' for a value entry, None when absent."""
        entry = self.find(name)
        if entry is None:
            return None
        return entry.data if entry.type_code == TYPE_STREAM else b""

    def serialise(self) -> bytes:
        return serialise_container(self.entries)


def serialise_container(entries: list[Entry]) -> bytes:
    parts = []
    for entry in entries:
        parts.append(struct.pack("<i", len(entry.name)))
        parts.append(entry.name)
        parts.append(struct.pack("<ii", entry.type_code, len(entry.data)))
        parts.append(entry.data)
    return b"".join(parts)


def parse_container(data: bytes) -> Container:
    """Strict parser: any field or length running past the end raises FormatError.

    Lengths of zero or less give an empty name or data and consume nothing, as writers of the
    format may have produced them; random bytes from a wrong password almost always run past
    the end somewhere.
    """
    view = memoryview(data)
    position = 0
    entries = []

    def take(count: int) -> bytes:
        nonlocal position
        if count <= 0:
            return b""
        if position + count > len(view):
            raise FormatError(f"length {count} at offset {position} runs past the end ({len(view)} bytes)")
        chunk = bytes(view[position:position + count])
        position += count
        return chunk

    def take_int() -> int:
        return struct.unpack("<i", take(4))[0]

    while position < len(view):
        name = take(take_int())
        type_code = take_int()
        value = take(take_int())
        entries.append(Entry(name, type_code, value))
    return Container(entries)


# --------------------------------------------------------------------------------------------
# Seal
#
# A sealed container is an ordinary one with one more stream entry, "seal", last: 32 bytes of
# HMAC-SHA-256 over every byte of the serialised container before that entry, under the key
# HKDF-SHA-256(input key = the AES key, salt = the nonce, info = "quorvel seal v1", 32 bytes).

SEAL_NAME = b"seal"
SEAL_TAG_SIZE = 32
SEAL_INFO = b"quorvel seal v1"

SEAL_VERIFIED = "verified"
SEAL_NOT_VERIFIED = "not verified"
SEAL_BROKEN = "broken"


def seal_key(password: str, nonce: bytes) -> bytes:
    """HKDF-SHA-256 written out (RFC 5869): extract, then one block of expand is all 32 bytes need."""
    pseudo_random_key = hmac.new(nonce, derive_key(password), hashlib.sha256).digest()
    return hmac.new(pseudo_random_key, SEAL_INFO + b"\x01", hashlib.sha256).digest()


def seal_tag(password: str, nonce: bytes, body: bytes) -> bytes:
    return hmac.new(seal_key(password, nonce), body, hashlib.sha256).digest()


def seal_container(password: str, nonce: bytes, body: bytes) -> bytes:
    """The serialised container body with its seal entry appended."""
    return body + serialise_container([Entry(SEAL_NAME, TYPE_STREAM, seal_tag(password, nonce, body))])


def _whole_entries(data: bytes) -> tuple[list[tuple[int, Entry]], bool]:
    """(offset of its name length field, entry) for every whole entry, and whether the data ended
    on an entry boundary (False: cut short inside an entry)."""
    entries = []
    position = 0

    def field(at: int) -> int | None:
        return struct.unpack_from("<i", data, at)[0] if at + 4 <= len(data) else None

    while position < len(data):
        start = position
        name_length = field(position)
        if name_length is None:
            return entries, False
        name_end = position + 4 + max(0, name_length)
        type_code = field(name_end)
        data_length = field(name_end + 4)
        if type_code is None or data_length is None or name_end > len(data):
            return entries, False
        data_start = name_end + 8
        data_end = data_start + max(0, data_length)
        if data_end > len(data):
            return entries, False
        entries.append((start, Entry(data[position + 4:name_end], type_code, data[data_start:data_end])))
        position = data_end
    return entries, True


def seal_status(password: str, armoured: str | bytes) -> str:
    """What the seal of an armoured text or package says; FormatError for a wrong password.

    Verified: the first entry named "seal" is a 32-byte stream, the last entry, and its tag matches.
    Not verified: no entry of that name. Broken: any other seal, or a container cut short inside an
    entry (when it has a whole "type" entry, so the password was right).
    """
    ciphertext = unarmour(armoured)
    nonce = ciphertext[:NONCE_SIZE]
    plaintext = decrypt_bytes(password, ciphertext)
    entries, complete = _whole_entries(plaintext)
    names = [entry.name.decode("latin-1").lower() for _, entry in entries]
    if "type" not in names:
        raise FormatError('no "type" entry (wrong password or damaged data)')
    if not complete:
        return SEAL_BROKEN
    if "seal" not in names:
        return SEAL_NOT_VERIFIED
    index = names.index("seal")
    start, seal = entries[index]
    if seal.type_code != TYPE_STREAM or len(seal.data) != SEAL_TAG_SIZE or index != len(entries) - 1:
        return SEAL_BROKEN
    expected = seal_tag(password, nonce, plaintext[:start])
    return SEAL_VERIFIED if hmac.compare_digest(expected, seal.data) else SEAL_BROKEN


# --------------------------------------------------------------------------------------------
# Text messages


def build_text_container(message: str) -> bytes:
    container = Container()
    container.write_value("type", KIND_MESSAGE)
    container.write_value("msg", message)
    return container.serialise()


def _sealed_if(password: str, plaintext: bytes, nonce: bytes | None, seal: bool) -> tuple[bytes, bytes | None]:
    if not seal:
        return plaintext, nonce
    nonce = new_nonce() if nonce is None else bytes(nonce)
    return seal_container(password, nonce, plaintext), nonce


def encrypt_text(password: str, message: str, nonce: bytes | None = None, seal: bool = False) -> str:
    if not message:
        raise ValueError("empty message")
    plaintext, nonce = _sealed_if(password, build_text_container(message), nonce, seal)
    return armour(encrypt_bytes(password, plaintext, nonce))


def open_container(password: str, armoured: str | bytes) -> Container:
    """Decode, decrypt and parse; a container without a "type" entry is a failure."""
    container = parse_container(decrypt_bytes(password, unarmour(armoured)))
    if not container.exists("type"):
        raise FormatError('no "type" entry (wrong password or damaged data)')
    return container


def decrypt_text(password: str, armoured: str) -> str:
    """The message of an armoured text; '' for a container of another kind. Raises FormatError."""
    if not password or not armoured:
        return ""
    container = open_container(password, armoured)
    if container.read_int("type") != KIND_MESSAGE:
        return ""
    return container.read_text("msg") or ""


# --------------------------------------------------------------------------------------------
# Packages


def build_name_list(names: list[str]) -> bytes:
    return UTF8_BOM + b"".join(name.encode("utf-8") + b"\r\n" for name in names)


def build_files_container(message: str, files: list[tuple[str, bytes]]) -> bytes:
    container = Container()
    container.write_value("type", KIND_FILES)
    container.write_value("version", FILES_VERSION)
    if message:
        container.write_value("msg", message)
    for index, (_, content) in enumerate(files):
        container.write_stream(str(index), content)
    container.write_stream("files", build_name_list([name for name, _ in files]))
    return container.serialise()


def encrypt_package(password: str, message: str, files: list[tuple[str, bytes]], nonce: bytes | None = None,
                    seal: bool = False) -> str:
    """Contents of a package file. Without files it is a message package (type 1)."""
    if files:
        plaintext = build_files_container(message, files)
    elif message:
        plaintext = build_text_container(message)
    else:
        raise ValueError("a package needs a message or at least one file")
    plaintext, nonce = _sealed_if(password, plaintext, nonce, seal)
    return armour(encrypt_bytes(password, plaintext, nonce))


def parse_name_list(data: bytes, version: int) -> list[str]:
    """Names of a "files" entry; the encoding depends on the package version and byte-order mark."""
    if version != 0:
        text = data[len(UTF8_BOM):] if data.startswith(UTF8_BOM) else data
        decoded = text.decode("utf-8", "replace")
    elif data.startswith(UTF8_BOM):
        decoded = data[len(UTF8_BOM):].decode("utf-8", "replace")
    elif data.startswith(UTF16LE_BOM):
        decoded = data[len(UTF16LE_BOM):].decode("utf-16-le", "replace")
    elif data.startswith(UTF16BE_BOM):
        decoded = data[len(UTF16BE_BOM):].decode("utf-16-be", "replace")
    else:
        decoded = data.decode(LEGACY_CODE_PAGE, "replace")
    if not decoded:
        return []
    lines = re.split(r"\r\n|\r|\n", decoded)
    if lines[-1] == "":
        lines.pop()
    return lines


def decrypt_package(password: str, text: str | bytes):
    """Open a package: (type, message, [(name, bytes)], img).

    message is None when the package has no "msg" entry, img None without an "img" entry.
    Names are returned exactly as stored; use safe_file_name before making paths of them.
    Raises FormatError for a wrong password or damaged data.
    """
    if not password:
        raise ValueError("empty password")
    container = open_container(password, text)
    kind = container.read_int("type")
    version = container.read_int("version")
    message = container.read_text("msg")
    img = container.read_stream("img")
    files = []
    name_list = container.read_stream("files")
    if name_list is not None:
        for index, name in enumerate(parse_name_list(name_list, version)):
            content = container.read_stream(str(index))
            files.append((name, content if content is not None else b""))
    return kind, message, files, img


def safe_file_name(name: str) -> str:
    """Last path component of a stored name, as a reader must reduce it before writing."""
    return re.split(r"[\\/]", name)[-1]
