"""The generator of TextIds.h stops the build for every fault of the language scripts it guards against."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "src/data/generate_text_ids.py"
LANGUAGES = ROOT / "src/data/languages"
SCRIPTS = ["english", "deutsch", "italiano", "russisch", "espanol"]


class GenerateTextIds(unittest.TestCase):
    def run_generator(self, edit=None):
        with tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            for name in SCRIPTS:
                text = (LANGUAGES / f"{name}.sql").read_text(encoding="utf-8")
                if edit and edit[0] == name:
                    changed = text.replace(edit[1], edit[2], 1)
                    self.assertNotEqual(changed, text, f"the case does not apply: {edit}")
                    text = changed
                (folder / f"{name}.sql").write_text(text, encoding="utf-8")
            output = folder / "TextIds.h"
            result = subprocess.run(
                [sys.executable, str(GENERATOR), str(output)] + [str(folder / f"{n}.sql") for n in SCRIPTS],
                capture_output=True,
                text=True,
            )
            header = output.read_text(encoding="utf-8") if output.exists() else None
            return result, header

    def test_the_scripts_give_every_text_a_name(self):
        result, header = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("    MissingInput = 8,", header)
        self.assertIn("    DecryptionFailed = 68,", header)
        self.assertIn("enum class TextId : int {", header)

    def test_faults_stop_the_build_and_name_the_place(self):
        cases = [
            ("a row missing in another script", ("deutsch", "INSERT INTO \"deutsch\" VALUES (29, 'OK');\n", ""),
             "lacks the texts [29]"),
            ("a number english lacks", ("italiano", "VALUES (29, ", "VALUES (7029, "), "[7029] that the English"),
            ("a row without a name", ("english", "(29, 'OK'); -- Ok", "(29, 'OK');"), "has no name"),
            ("a name given twice", ("english", "(26, 'Cancel'); -- Cancel", "(26, 'Cancel'); -- Ok"), "given twice"),
            ("a name not in PascalCase", ("english", "-- Cancel\n", "-- cancel_button\n"), "PascalCase"),
            ("a number given twice", ("english", "VALUES (27, 'Remove')", "VALUES (26, 'Remove')"), "again"),
            ("a statement that is no text row", ("english", "VALUES (27, 'Remove')", "VALUES (27, Remove)"),
             "not one text row"),
        ]
        for description, edit, message in cases:
            with self.subTest(description):
                result, header = self.run_generator(edit)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIsNone(header)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
