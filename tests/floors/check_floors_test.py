#!/usr/bin/env python3
"""Tests of the floors check: the checker on small source trees, and the check inside a CMake build whose
allowed folders come from its link lines.

The build test runs the CMake that TALVANE_CMAKE names (ctest gives its own, and its generator in
TALVANE_CMAKE_GENERATOR), or the first one on the PATH.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPOSITORY, "cmake"))
SCRIPT = os.path.join(REPOSITORY, "cmake", "check_floors.py")

import check_floors  # noqa: E402

CMAKE = os.environ.get("TALVANE_CMAKE") or shutil.which("cmake")

# The shape of the program's floors: two features over the shared widgets and print canvas.
MAP = """\
# a comment line
folder core talvane_core : core
folder store talvane_store : store core
folder ui/print talvane_print : ui/print core
folder ui/widgets talvane_widgets : ui/widgets store core
folder ui/calculator talvane_calculator : ui/calculator ui/widgets ui/print store core
folder ui/reports talvane_reports : ui/reports ui/widgets ui/print store core
"""

HEADERS = {
    "core/BookLimits.h": "#pragma once\n",
    "store/Journal.h": '#pragma once\n#include "core/BookLimits.h"\n',
    "ui/print/ReportPrinter.h": "#pragma once\n",
    "ui/widgets/Guarded.h": "#pragma once\n",
    "ui/reports/StatementReport.h": "#pragma once\n",
    "ui/journal/TOperation.h": "#pragma once\n",
}


def write_tree(directory, files):
    for relative, text in files.items():
        path = os.path.join(directory, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class CheckerOnATree(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="floors-")
        self.addCleanup(shutil.rmtree, self.directory)
        self.root = os.path.join(self.directory, "src")
        self.map = os.path.join(self.directory, "floors.map")
        with open(self.map, "w", encoding="utf-8") as out:
            out.write(f"root {self.root}\n" + MAP)
        write_tree(self.root, HEADERS)

    def faults(self, files):
        write_tree(self.root, files)
        return check_floors.check(*check_floors.read_map(self.map))

    def test_includes_of_what_a_library_links_pass(self):
        cases = {
            "own folder, by either path": {
                "store/Journal.cpp": '#include "store/Journal.h"\n#include "Journal.h"\n',
            },
            "a floor below, and one below that through it": {
                "ui/calculator/TInterets.cpp": '#include "ui/print/ReportPrinter.h"\n'
                '#include "ui/widgets/Guarded.h"\n#include "store/Journal.h"\n#include <core/Book.h>\n',
            },
            "system, Qt and generated headers are not the project's": {
                "ui/widgets/Guarded.cpp": "#include <QString>\n#include <functional>\n"
                '#include "ui_Guarded.h"\n#include "moc_Guarded.cpp"\n',
            },
            "includes inside comments": {
                "core/Book.cpp": '// #include "store/Journal.h"\n/* before\n#include "ui/widgets/Guarded.h"\n*/\n',
            },
            "a folder that this build makes into no library is not checked": {
                "ui/journal/TOperation.cpp": '#include "ui/reports/StatementReport.h"\n',
            },
        }
        for name, files in cases.items():
            with self.subTest(name):
                self.assertEqual(self.faults(files), [])

    def test_an_include_of_a_floor_not_linked_is_named(self):
        # (file, text, line, folder reached)
        cases = [
            ("core/Book.cpp", '#include "core/BookLimits.h"\n\n#include "store/Journal.h"\n', 3, "store"),
            ("core/Relative.cpp", '#include "../store/Journal.h"\n', 1, "store"),
            ("core/Angle.cpp", "#include <store/Journal.h>\n", 1, "store"),
            ("core/Spaced.cpp", '  #  include   "store/Journal.h"\n', 1, "store"),
            # The floor beside: calculator and reports both stand on print and widgets, not on each other.
            ("ui/calculator/TInterets.cpp", '#include "ui/reports/StatementReport.h"\n', 1, "ui/reports"),
            # The print canvas does not link the widgets.
            ("ui/print/ReportPrinter.cpp", '#include "ui/widgets/Guarded.h"\n', 1, "ui/widgets"),
            # A folder that is no library of this build (the widget-free build has no screens).
            ("store/Journal.cpp", '#include "ui/journal/TOperation.h"\n', 1, "ui/journal"),
            # The line counts the lines of a block comment above it.
            ("core/Commented.cpp", '/* one\n * two\n */\n#include "store/Journal.h"\n', 4, "store"),
            # A "/*" inside a string opens no comment that would hide the include after it.
            ("core/Glob.cpp", 'auto glob = "*/*";\n#include "store/Journal.h"\n/* end */\n', 2, "store"),
        ]
        for relative, text, line, folder in cases:
            with self.subTest(relative):
                faults = self.faults({relative: text})
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(f"src/{relative}:{line}: error: #include "), faults[0])
                self.assertIn(f"reaches {folder}/", faults[0])
                os.remove(os.path.join(self.root, relative))

    def test_the_message_says_what_the_folder_may_see(self):
        faults = self.faults({"ui/print/ReportPrinter.cpp": '#include "store/Journal.h"\n'})
        self.assertEqual(
            faults,
            [
                'src/ui/print/ReportPrinter.cpp:1: error: #include "store/Journal.h" reaches store/, which '
                "ui/print/ (talvane_print) does not link; ui/print/ may include from: ui/print core"
            ],
        )

    def test_the_command_fails_on_a_fault_and_is_silent_otherwise(self):
        write_tree(self.root, {"store/Journal.cpp": '#include "core/BookLimits.h"\n'})
        passed = subprocess.run([sys.executable, SCRIPT, self.map], capture_output=True, text=True)
        self.assertEqual((passed.returncode, passed.stdout, passed.stderr), (0, "", ""))

        write_tree(self.root, {"core/Book.cpp": '#include "store/Journal.h"\n'})
        failed = subprocess.run([sys.executable, SCRIPT, self.map], capture_output=True, text=True)
        self.assertEqual(failed.returncode, 1)
        self.assertIn('src/core/Book.cpp:1: error: #include "store/Journal.h" reaches store/', failed.stderr)
        self.assertIn("1 include(s) reach a floor", failed.stderr)


@unittest.skipUnless(CMAKE, "no cmake to build with")
class CheckInABuild(unittest.TestCase):
    """A small project with the program's module: its map follows its link lines, and its build stops."""

    PROJECT = """\
        cmake_minimum_required(VERSION 3.25)
        project(Floors LANGUAGES CXX)
        include({module})
        talvane_check_floors(${{PROJECT_SOURCE_DIR}}/src)
        include_directories(src)
        add_subdirectory(src/low)
        add_subdirectory(src/hidden)
        add_subdirectory(src/mid)
        add_subdirectory(src/side)
        add_subdirectory(src/top)
        add_subdirectory(src/extra)
        # A link made from another folder than the library's.
        target_link_libraries(top PRIVATE extra)
        """
    LIBRARIES = {
        "low": "",
        "hidden": "",
        "mid": "target_link_libraries(mid PUBLIC low PRIVATE hidden)",
        "side": "",
        "top": "target_link_libraries(top PUBLIC mid PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,side>)",
        "extra": "",
    }

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="floors-build-")
        self.addCleanup(shutil.rmtree, self.directory)
        self.build = os.path.join(self.directory, "build")
        module = os.path.join(REPOSITORY, "cmake", "CheckFloors.cmake")
        files = {"CMakeLists.txt": textwrap.dedent(self.PROJECT.format(module=module))}
        for name, links in self.LIBRARIES.items():
            title = name.capitalize()
            files[f"src/{name}/CMakeLists.txt"] = f"add_library({name} STATIC {title}.cpp)\n{links}\n"
            files[f"src/{name}/{title}.h"] = "#pragma once\n"
            files[f"src/{name}/{title}.cpp"] = f'#include "{name}/{title}.h"\n'
        write_tree(self.directory, files)
        generator = os.environ.get("TALVANE_CMAKE_GENERATOR")
        self.run_cmake("-S", self.directory, "-B", self.build, *(["-G", generator] if generator else []))

    def run_cmake(self, *arguments, expect_success=True):
        result = subprocess.run([CMAKE, *arguments], capture_output=True, text=True)
        if expect_success:
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result

    def test_the_map_follows_the_link_lines(self):
        root, floors = check_floors.read_map(os.path.join(self.build, "floors.map"))
        self.assertEqual(root, os.path.join(self.directory, "src"))
        visible = {folder: floor.visible for folder, floor in floors.items()}
        self.assertEqual(visible["low"], ["low"])
        self.assertEqual(visible["mid"], ["mid", "low", "hidden"])
        # hidden is linked privately by mid: linked into top, but its headers are not handed on.
        self.assertEqual(visible["top"], ["top", "mid", "side", "extra", "low"])
        self.assertEqual(floors["top"].targets, ["top"])

    def test_an_upward_include_stops_the_build_before_anything_compiles(self):
        write_tree(self.directory, {"src/low/Low.cpp": '#include "low/Low.h"\n#include "mid/Mid.h"\n'})
        failed = self.run_cmake("--build", self.build, expect_success=False)
        self.assertNotEqual(failed.returncode, 0)
        report = failed.stdout + failed.stderr
        self.assertIn('src/low/Low.cpp:2: error: #include "mid/Mid.h" reaches mid/', report)
        self.assertFalse(os.path.exists(os.path.join(self.build, "src", "low", "liblow.a")))

        # Mended, the same build goes through: the check is not stuck on its last failure.
        write_tree(self.directory, {"src/low/Low.cpp": '#include "low/Low.h"\n'})
        self.run_cmake("--build", self.build)

    def test_a_header_not_handed_on_stops_the_build(self):
        write_tree(self.directory, {"src/top/Top.cpp": '#include "mid/Mid.h"\n#include "hidden/Hidden.h"\n'})
        failed = self.run_cmake("--build", self.build, expect_success=False)
        self.assertNotEqual(failed.returncode, 0)
        report = failed.stdout + failed.stderr
        self.assertIn('src/top/Top.cpp:2: error: #include "hidden/Hidden.h" reaches hidden/', report)


if __name__ == "__main__":
    unittest.main()
