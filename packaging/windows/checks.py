#!/usr/bin/env python3
"""The Windows checks, run by scripts/windows.sh --test on its build (build-windows/).

Everything runs under Debian's Wine in a prefix of its own in the build tree, made afresh for
each run, on an X display of its own (Xvfb) with a window manager (Openbox). The prefix has its
fonts as a Windows machine has them: no Wine font replacements, none of the Linux machine's
fonts, Times New Roman as two TrueType files in its Fonts folder (made from its metric twin,
fonts.py) and "Script" listed as the vector font it is. doc/windows.md says what each check
proves.

Usage: checks.py <build-windows directory> [check...]
"""

import contextlib
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import fonts
import screen

REPO = pathlib.Path(__file__).resolve().parents[2]
NAME = "Helmira Geometric Calculator"
PROGRAM = "helmira-geometric-calculator.exe"
VERSION = "1.00"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\HelmiraGeometricCalculator"
INSTALL_DIR = r"C:\Program Files" + "\\" + NAME
START_MENU_LINK = "ProgramData/Microsoft/Windows/Start Menu/Programs/" + NAME + ".lnk"
TIMEOUT = 30

FONTS_KEY = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts"
WINE_REPLACEMENTS_KEY = r"HKCU\Software\Wine\Fonts\Replacements"
# How Windows lists its Script, a vector font of all resolutions in one file.
SCRIPT_FON = ("Script (All res)", "SCRIPT.FON")

# Qt's Windows platform as the program starts it (app/display_windows.cpp).
WINDOWS = "windows:fontengine=freetype"

# The tests from tests/ that run under Wine: (executable, platform, test functions, environment,
# DPI). test_look and test_legibility run the test functions that need no X11 property and no
# Linux colour scheme: the places, sizes, fonts and pixels of the controls, and the contrast of
# every text and focus frame in the colours the platform gives; at 144 DPI, as at scale 1.5 on
# Linux, test_look checks the places and the picture beneath them. test_navigation runs
# offscreen, as on Linux: on Wine's desktop its simulated clicks on a selector's list do not
# reach the list.
TESTS = [
    ("test_numbers", None, [], {}, 96),
    ("test_formulas", None, [], {}, 96),
    ("test_pages", WINDOWS, [], {}, 96),
    ("test_navigation", "offscreen", [], {}, 96),
    ("test_accessible_tree", WINDOWS, [], {}, 96),
    ("test_look", WINDOWS,
     ["controlPlaces", "everyControlHasAPlace", "tabOrder", "pictureBeneath", "labelCaptions",
      "splitCaptions", "controlBackgrounds", "outputLine", "buttonCaptions", "fonts",
      "iconsAreVisible"], {}, 96),
    ("test_look", WINDOWS, ["controlPlaces", "everyControlHasAPlace", "pictureBeneath"], {}, 144),
    ("test_legibility", WINDOWS, ["legible", "focusFrame"],
     {"HELMIRA_LEGIBILITY_SCHEME": "platform"}, 96),
]

class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.2)


class Session:
    """An X display with a window manager, and a Wine prefix of its own."""

    def __init__(self, build):
        self.build = build
        self.prefix = build / "wine"
        self.home = build / "wine-home"
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": str(self.prefix),
            "WINEDEBUG": "-all",
            # No Mono or Gecko installer, and no menu entries on the Linux desktop for the
            # Start-menu entry the installer makes.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "XDG_CONFIG_HOME": str(self.home / "config"),
            "XDG_DATA_HOME": str(self.home / "data"),
            "XDG_CACHE_HOME": str(self.home / "cache"),
            "LANG": "C",
            "LC_ALL": "C",
            # Qt's messages and Qt Test's results to the standard streams rather than to the
            # debugger's log, where Qt sends them on Windows without a console. (Wine hands the
            # Unix variables named QT_... to Windows programs only when spelled WINEQT_...)
            "WINEQT_FORCE_STDERR_LOGGING": "1",
        })
        for name in ("WAYLAND_DISPLAY", "WINEQT_QPA_PLATFORM", "WINEQT_SCALE_FACTOR",
                     "WINEQT_STYLE_OVERRIDE"):
            self.env.pop(name, None)
        self.processes = []
        self.program_ran = False
        # Windows' fonts as files of the build tree, and a font configuration that names no
        # font folder: nothing the Linux machine has installed reaches Wine.
        self.fonts = fonts.make(build / "fonts")
        self.env["FONTCONFIG_FILE"] = str(build / "fonts" / "fonts.conf")
        (build / "fonts" / "fonts.conf").write_text(
            '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
            f"<fontconfig><cachedir>{self.home / 'cache' / 'fontconfig'}</cachedir></fontconfig>\n")

    def start(self):
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        self.processes.append(server)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.processes.append(subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        shutil.rmtree(self.prefix, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)
        for name in ("config", "data", "cache"):
            (self.home / name).mkdir(parents=True)
        self.wine("wineboot", "--init")
        for (file, family, style), path in self.fonts.items():
            if family != "Script":
                self.install_font(path, file, fonts.registry_name(family, style))
        self.set_value(FONTS_KEY, *SCRIPT_FON)
        self.run(["wineserver", "--wait"])
        replacements = self.wine("reg", "query", WINE_REPLACEMENTS_KEY, check_status=False)
        check(replacements.returncode != 0 or "REG_" not in replacements.stdout,
              "Wine has font replacements:\n" + replacements.stdout)

    def install_font(self, path, file, name):
        """Installs a font as Windows does: its file in the Fonts folder, listed in the Fonts key."""
        shutil.copyfile(path, self.drive_c() / "windows" / "Fonts" / file)
        self.set_value(FONTS_KEY, name, file)

    def remove_font(self, file, name):
        (self.drive_c() / "windows" / "Fonts" / file).unlink(missing_ok=True)
        self.delete_value(FONTS_KEY, name)

    def values(self, key):
        """A registry key's values as {name: (type, data)}; empty if it has none."""
        result = self.wine("reg", "query", key, check_status=False)
        found = {}
        for line in result.stdout.splitlines():
            parts = re.split(r"\s{4}", line.strip())
            if result.returncode == 0 and len(parts) >= 2 and parts[1].startswith("REG_"):
                found[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
        return found

    def set_value(self, key, name, data, kind="REG_SZ"):
        self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", str(data), "/f")

    def delete_value(self, key, name):
        self.wine("reg", "delete", key, "/v", name, "/f", check_status=False)

    def import_values(self, values):
        """Writes registry values [(key, name, type, data or None to delete)] in one go."""
        lines = ["Windows Registry Editor Version 5.00", ""]
        roots = {"HKCU": "HKEY_CURRENT_USER", "HKLM": "HKEY_LOCAL_MACHINE"}
        for key in dict.fromkeys(k for k, _, _, _ in values):
            root, _, rest = key.partition("\\")
            lines.append(f"[{roots[root]}\\{rest}]")
            for k, name, kind, data in values:
                if k != key:
                    continue
                quoted = '"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'
                if data is None:
                    lines.append(f"{quoted}=-")
                elif kind == "REG_DWORD":
                    lines.append(f"{quoted}=dword:{int(str(data), 0):08x}")
                else:
                    text = str(data).replace("\\", "\\\\").replace('"', '\\"')
                    lines.append(f'{quoted}="{text}"')
            lines.append("")
        file = self.home / "settings.reg"
        file.write_text("\r\n".join(lines), encoding="utf-16")
        self.wine("regedit", "/S", "Z:" + str(file).replace("/", "\\"))
        self.run(["wineserver", "--wait"])

    @contextlib.contextmanager
    def settings(self, values):
        """Sets registry values [(key, name, type, data)] for a while, then puts back what was
        there; the programs started meanwhile start with them."""
        before = {key: self.values(key) for key in dict.fromkeys(k for k, _, _, _ in values)}
        restore = []
        for key, name, _, _ in values:
            kind, data = before[key].get(name, (None, None))
            if kind == "REG_DWORD":
                data = int(data, 16)
            restore.append((key, name, kind, data))
        try:
            self.run(["wineserver", "--kill"], check_status=False)
            self.import_values(values)
            yield
        finally:
            self.run(["wineserver", "--kill"], check_status=False)
            self.import_values(restore)


    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()

    def run(self, command, timeout=300, env=None, check_status=True):
        result = subprocess.run(command, env=env or self.env, timeout=timeout,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                errors="replace")
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(command)} ended with status {result.returncode}:\n"
                          + result.stdout[-4000:])
        return result

    def wine(self, *arguments, **options):
        return self.run(["wine", *arguments], **options)

    def drive_c(self):
        return self.prefix / "drive_c"

    def xdotool(self, *arguments):
        return self.run(["xdotool", *arguments], timeout=TIMEOUT).stdout.strip()


# --- the program file -------------------------------------------------------------------------

def icon_file_images(path):
    """The images of an .ico file, in file order."""
    data = path.read_bytes()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    check(kind == 1, f"{path} is not an icon file")
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def check_resources(session):
    """The icon group and the version record, read back from the program file."""
    import pefile

    exe = session.build / "dist" / PROGRAM
    pe = pefile.PE(str(exe))
    entries = {e.id: e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries}

    def leaves(kind):
        found = []
        for name in entries[kind].directory.entries:
            for language in name.directory.entries:
                found.append((name.id, pe.get_data(language.data.struct.OffsetToData,
                                                   language.data.struct.Size)))
        return found

    rt_icon = pefile.RESOURCE_TYPE["RT_ICON"]
    rt_group = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
    check(rt_icon in entries and rt_group in entries, "no icon resources")
    icons = dict(leaves(rt_icon))
    groups = leaves(rt_group)
    check(len(icons) == 5, f"{len(icons)} RT_ICON images, not 5")
    check(len(groups) == 1, f"{len(groups)} icon groups, not 1")
    group = groups[0][1]
    count = struct.unpack_from("<H", group, 4)[0]
    check(count == 5, f"the icon group names {count} images, not 5")
    expected = icon_file_images(REPO / "assets" / "main.ico")
    for i in range(count):
        image_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
        check(icons.get(image_id) == expected[i],
              f"image {i + 1} of the icon group is not image {i + 1} of assets/main.ico")

    fixed = pe.VS_FIXEDFILEINFO[0]
    file_version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                    fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    product_version = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                       fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    check(file_version == (1, 0, 0, 0), f"file version {file_version}")
    check(product_version == (1, 0, 0, 0), f"product version {product_version}")
    strings = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    for key, value in {"FileVersion": VERSION, "ProductVersion": VERSION,
                       "ProductName": NAME, "CompanyName": "Helmira Solutions",
                       "OriginalFilename": PROGRAM}.items():
        check(strings.get(key) == value, f"version record {key} = {strings.get(key)!r}")
    return "5 RT_ICON images = assets/main.ico, 1 group; version 1.0.0.0, \"1.00\""


MANIFEST = "{urn:schemas-microsoft-com:asm.v1}"
MANIFEST_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
DPI_AWARENESS = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def check_manifest(session):
    """The application manifest, read back from the program file: RT_MANIFEST 1, run as the
    user who starts it, written for Windows 10 and 11, aware of each monitor's DPI."""
    import pefile

    pe = pefile.PE(str(session.build / "dist" / PROGRAM))
    kinds = {e.id: e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries}
    rt_manifest = pefile.RESOURCE_TYPE["RT_MANIFEST"]
    check(rt_manifest in kinds, "no RT_MANIFEST resource")
    entries = kinds[rt_manifest].directory.entries
    check([e.id for e in entries] == [1], f"RT_MANIFEST ids {[e.id for e in entries]}, not [1]")
    leaf = entries[0].directory.entries[0].data.struct
    root = ElementTree.fromstring(pe.get_data(leaf.OffsetToData, leaf.Size))
    check(root.tag == MANIFEST + "assembly", f"the manifest's root is {root.tag}")
    levels = [e.get("level") for e in root.iter(MANIFEST_V3 + "requestedExecutionLevel")]
    check(levels == ["asInvoker"], f"execution levels {levels}")
    systems = [e.get("Id") for e in root.iter(COMPATIBILITY + "supportedOS")]
    check(systems == [WINDOWS_10_AND_11], f"supported systems {systems}")
    awareness = [e.text for e in root.iter(DPI_AWARENESS + "dpiAwareness")]
    check(awareness == ["PerMonitorV2"], f"DPI awareness {awareness}")
    return "RT_MANIFEST 1: asInvoker, supportedOS Windows 10/11, dpiAwareness PerMonitorV2"


def check_imports(session):
    """The program links Qt and the Windows system libraries only: every DLL it imports is one
    that Windows itself has (found in the prefix's system32), none is Qt's or the compiler's."""
    import pefile

    exe = session.build / "dist" / PROGRAM
    pe = pefile.PE(str(exe))
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "not a windowed program")
    dlls = sorted({entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT})
    if hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT"):
        dlls += sorted({entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_DELAY_IMPORT})
    system32 = {p.name.lower() for p in (session.drive_c() / "windows" / "system32").iterdir()}
    # API sets (api-ms-win-...) are names Windows itself resolves to its own DLLs.
    foreign = [d for d in dlls if (d not in system32 and not d.startswith("api-ms-win-"))
               or re.match(r"(qt|lib)", d)]
    check(not foreign, f"imports libraries that are not Windows' own: {foreign}")
    size = exe.stat().st_size
    return f"{len(dlls)} system DLLs ({', '.join(dlls)}); {size / 1e6:.1f} MB"


# --- the tests from tests/ --------------------------------------------------------------------

def run_test(session, name, platform, functions, extra, dpi):
    exe = session.build / "tests" / (name + ".exe")
    env = dict(session.env)
    env.update(extra)
    if platform:
        env["WINEQT_QPA_PLATFORM"] = platform
    at_dpi = (contextlib.nullcontext() if dpi == 96 else
              session.settings([(LOG_PIXELS, "LogPixels", "REG_DWORD", dpi)]))
    with at_dpi:
        result = session.run(["wine", str(exe), *functions], env=env, check_status=False,
                             timeout=600)
    totals = re.findall(r"^Totals: .*$", result.stdout, re.M)
    if result.returncode != 0 or not totals:
        failures = [line for line in result.stdout.splitlines()
                    if line.startswith(("FAIL!", "   Loc:", "QFATAL", "QWARN"))]
        raise Failure(f"status {result.returncode}\n" + "\n".join(failures[-40:] or
                                                                  result.stdout.splitlines()[-40:]))
    return totals[-1]


# --- the program on Wine's desktop ------------------------------------------------------------

def find_window(session, title):
    def probe():
        found = session.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                            check_status=False)
        return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None
    return wait_for(f"a window titled {title!r}", probe)


def client_size(session, window):
    info = session.run(["xwininfo", "-id", window]).stdout
    width = re.search(r"Width: (\d+)", info)
    height = re.search(r"Height: (\d+)", info)
    return int(width.group(1)), int(height.group(1))


def activate(session, window):
    session.xdotool("windowactivate", "--sync", window)
    time.sleep(0.5)


def press(session, *keys):
    for k in keys:
        session.xdotool("key", "--clearmodifiers", k)
        time.sleep(0.3)


def type_text(session, text):
    session.xdotool("type", "--delay", "100", text)
    time.sleep(0.3)


def clipboard(session):
    result = session.run(["xclip", "-o", "-selection", "clipboard"], check_status=False,
                         timeout=TIMEOUT)
    return result.stdout if result.returncode == 0 else None


# What Qt says of Wine 8's DPI functions, with or without the program's manifest (the test
# programs have none and say the same): Wine refuses per-monitor v2 awareness as an invalid
# parameter, where Windows 10 and 11 accept it, or refuse it as already set by the manifest, which
# Qt takes silently; Qt then falls back to per-monitor awareness, whose non-client scaling Wine
# does not implement.
WINE_DPI_LIMITS = re.compile(
    r"^qt\.qpa\.windows: SetProcessDpiAwarenessContext\(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2\)"
    r" failed: COM error 0x57 |^EnableNonClientDpiScaling\(\) failed for HWND .*\(Call not implemented\.\)"
    # and what Wine's own client library says when the server it talks to goes away as the
    # program ends
    r"|^wine client error:\d+: sendmsg: Socket operation on non-socket$")


@contextlib.contextmanager
def running(session, exe=None):
    """The program started on Wine's desktop, with its main window; killed if still running
    at the end. Yields (process, main window, the file its standard error goes to)."""
    errors = session.build / "program-stderr.txt"
    with open(errors, "w") as stream:
        process = subprocess.Popen(["wine", exe or str(session.build / "dist" / PROGRAM)],
                                   env=session.env, stdout=subprocess.DEVNULL, stderr=stream)
    session.program_ran = True
    try:
        yield process, find_window(session, NAME), errors
    finally:
        if process.poll() is None:
            process.kill()
            session.run(["wineserver", "--kill"], check_status=False)


def settled(session, window):
    """The window's pixels once two grabs a moment apart agree: drawn, and not still drawing."""
    last = None

    def probe():
        nonlocal last
        image = screen.grab(session.env, window)
        same = last is not None and image.pixels == last.pixels
        last = image
        return image if same else None
    return wait_for("the window to be drawn", probe)


def drive_program(session, exe):
    """Starts the program, checks the main window's title and client size, calculates the area
    of an ellipse from the keyboard, reads the result back through the clipboard, and ends the
    program with Close; returns what it found. Nothing may be printed on the way: Qt prints its
    warnings (a refused DPI setting among them) on the standard error."""
    # An empty clipboard: xclip keeps offering it from the background until Wine takes it.
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=session.env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False, timeout=TIMEOUT)
    with running(session, exe) as (process, main, errors):
        size = client_size(session, main)
        check(size == (227, 111), f"main window client area {size[0]} x {size[1]}, not 227 x 111")
        # The area selector has the focus: open its list (on Triangle), go down to Ellipse,
        # choose it.
        activate(session, main)
        press(session, "alt+Down", "Down", "Down", "Return")
        ellipse = find_window(session, "Area of Ellipse")
        activate(session, ellipse)
        type_text(session, "7")
        press(session, "Tab")
        type_text(session, "2")
        # Tab to Calculate and press it; on through Clear, Back and Close to the output box,
        # which copies its line with Ctrl+C.
        press(session, "Tab", "space", "Tab", "Tab", "Tab", "Tab", "ctrl+c")
        result = wait_for("the result on the clipboard", lambda: clipboard(session))
        check(result == "44", f"the clipboard holds {result!r}, not '44'")
        # Back to Close, and press it.
        press(session, "shift+Tab", "space")
        status = process.wait(timeout=TIMEOUT)
        check(status == 0, f"Close ended the program with status {status}")
    printed = [line for line in errors.read_text(errors="replace").splitlines()
               if line.strip() and not WINE_DPI_LIMITS.search(line)]
    check(not printed, "the program printed:\n" + "\n".join(printed[-20:]))
    return ("title, client area 227 x 111, ellipse 7 x 2 -> clipboard \"44\", Close -> "
            "status 0, nothing printed")


def check_program(session):
    return drive_program(session, str(session.build / "dist" / PROGRAM))


# --- how the windows look: the signature's face, other DPIs, high contrast ---------------------

# Places at 96 DPI, in pixels of the client area (the layout tables' twips / 15).
MAIN_SIZE = (227, 111)
CIRCLE_SIZE = (217, 155)
SIGNATURE = (48, 88, 153, 17)  # frmMain's Label3
EXIT_LEFT = 184  # frmMain's cmdExit, which lies over the signature's end
AREA_CAPTION = (16, 16, 73, 41)  # frmMain's Label1, bold white on the picture
RADIUS_CAPTION = (8, 16, 81, 17)  # frmCircleArea's Label1, bold
RADIUS_BOX = (80, 16, 129, 19)  # frmCircleArea's txtCircleAreaRadius
CIRCLE_OUTPUT = (8, 80, 145, 17)  # frmCircleArea's picArea
# The controls that take the focus, in tab order, with their places.
MAIN_FOCUS = [("cboArea", (16, 56, 97, 21)), ("cboVolume", (120, 56, 97, 21)),
              ("cmdExit", (184, 88, 33, 17))]
CIRCLE_FOCUS = [("txtCircleAreaRadius", RADIUS_BOX), ("cmdCircleArea", (8, 48, 73, 17)),
                ("cmdClear", (168, 80, 41, 17)), ("cmdBack", (8, 128, 41, 17)),
                ("cmdExit", (168, 128, 41, 17)), ("picArea", CIRCLE_OUTPUT)]
# The texts of each window: (what, place, inset from the place's edges to the text's ground).
MAIN_TEXTS = [("Label1", AREA_CAPTION, 0), ("Label2", (120, 16, 89, 41), 0),
              ("Label3", SIGNATURE, 0), ("cmdExit", (184, 88, 33, 17), 3)]
CIRCLE_TEXTS = [("Label1", RADIUS_CAPTION, 0), ("Label3", (64, 136, 145, 17), 0),
                ("cmdCircleArea", (8, 48, 73, 17), 3), ("cmdClear", (168, 80, 41, 17), 3),
                ("cmdBack", (8, 128, 41, 17), 3), ("cmdExit", (168, 128, 41, 17), 3)]

SHOTS = "wine-shots"


def save(session, image, name):
    folder = session.build / SHOTS
    folder.mkdir(exist_ok=True)
    image.to_ppm(folder / f"{name}.ppm")


def open_circle(session, main):
    """Chooses Circle in the area selector from the keyboard; returns its window."""
    activate(session, main)
    press(session, "alt+Down", "Down", "Return")
    circle = find_window(session, "Area of Circle")
    activate(session, circle)
    return circle


def signature_pixels(session, name):
    with running(session) as (_, main, _errors):
        image = settled(session, main)
    save(session, image, name)
    return image.crop(SIGNATURE)


def check_signature(session):
    """The program draws the signature in the script face it carries: its pixels are those of
    the same program in the same prefix once "Script" is that face as a TrueType font."""
    drawn = signature_pixels(session, "signature")
    file, family, style = fonts.SCRIPT[0], fonts.SCRIPT[2], fonts.SCRIPT[3]
    name = fonts.registry_name(family, style)
    session.install_font(session.fonts[(file, family, style)], file, name)
    try:
        session.run(["wineserver", "--kill"], check_status=False)
        reference = signature_pixels(session, "signature-reference")
    finally:
        session.remove_font(file, name)
        session.run(["wineserver", "--kill"], check_status=False)
    differing = len(screen.changed(drawn, reference))
    share = differing / (drawn.width * drawn.height)
    check(share <= 0.01, f"{share:.0%} of the signature's pixels ({differing}) differ from "
          "the same program's with Script as the script face")
    return (f"{differing} of {drawn.width * drawn.height} pixels of the signature differ from "
            "the drawing with Script as that face")


def digit_touches_border(typed, empty, box):
    """The pixels of a text typed into a box that touch the box's frame: pixels that the text
    changed next to one of the frame, the pixels of the empty box that are not its ground."""
    typed, empty = typed.crop(box), empty.crop(box)
    ground = screen.background(empty)
    text = screen.changed(empty, typed)
    check(text, "typing changed nothing in the box")
    frame = {(x, y) for x, y, c in empty.points() if c != ground}
    touching = [p for p in text if any((p[0] + dx, p[1] + dy) in frame
                                       for dx in (-1, 0, 1) for dy in (-1, 0, 1))]
    return touching


def signature_extent(image, scale):
    """Where the signature's letters reach in its label: the rightmost column and the lowest row
    of its near-white pixels, left of the Exit button that covers the label's end."""
    left, top, width, height = SIGNATURE
    part = image.crop(screen.scaled((left, top, EXIT_LEFT - left, height), scale))
    letters = [(x, y) for x, y, colour in part.points() if min(colour) >= 200]
    found = screen.bounds(letters)
    check(found, "no signature drawn")
    return found[0] + found[2], found[1] + found[3]


def signature_whole(extent, dpi):
    """The signature ends clear of the Exit button that lies over its label's end (two pixels at
    96 DPI), where a longer one would run on beneath it, and nothing of it is in the label's last
    rows, where a second line would begin."""
    scale = dpi / 96
    right, bottom = extent
    room = screen.scaled((SIGNATURE[0], 0, EXIT_LEFT - SIGNATURE[0], 1), scale)[2]
    rows = screen.scaled(SIGNATURE, scale)[3]
    check(right <= room - 2 * scale,
          f"{dpi} DPI: the signature runs to the Exit button ({right} of {room} pixels)")
    check(bottom <= rows - 2 * scale, f"{dpi} DPI: the signature reaches row {bottom} of {rows}")


def measure_at(session, dpi):
    """The program at a DPI: its two windows' client sizes, the ink of two bold captions, the
    signature's pixels, and whether a typed digit touches its box's frame."""
    scale = dpi / 96
    found = {}
    with running(session) as (_, main, _errors):
        found["main"] = client_size(session, main)
        image = settled(session, main)
        save(session, image, f"main-{dpi}")
        found["signature"] = signature_extent(image, scale)
        circle = open_circle(session, main)
        found["circle"] = client_size(session, circle)
        type_text(session, "7")
        press(session, "Tab")
        typed = settled(session, circle)
        press(session, "shift+Tab", "BackSpace", "Tab")
        empty = settled(session, circle)
        save(session, typed, f"circle-{dpi}")
        caption = typed.crop(screen.scaled(RADIUS_CAPTION, scale))
        found["caption"] = screen.ink(caption, screen.background(caption))
        found["touching"] = digit_touches_border(typed, empty, screen.scaled(RADIUS_BOX, scale))
    return found


DPIS = [120, 144, 192]
LOG_PIXELS = r"HKCU\Control Panel\Desktop"


def check_dpi(session):
    """At 120, 144 and 192 DPI, as Windows sets them (LogPixels): both windows at their size
    times the scale, the bold caption as heavy for its size as at 96 DPI, the signature drawn as
    the script face at that size, and a typed digit clear of its box's frame."""
    base = measure_at(session, 96)
    check(not base["touching"], f"at 96 DPI the digit touches the box's frame at {base['touching'][:5]}")
    signature_whole(base["signature"], 96)
    found = []
    for dpi in DPIS:
        scale = dpi / 96
        with session.settings([(LOG_PIXELS, "LogPixels", "REG_DWORD", dpi)]):
            at = measure_at(session, dpi)
        for what, size, expected in (("main window", at["main"], MAIN_SIZE),
                                     ("Area of Circle", at["circle"], CIRCLE_SIZE)):
            want = (round(expected[0] * scale), round(expected[1] * scale))
            check(all(abs(a - b) <= 1 for a, b in zip(size, want)),
                  f"{dpi} DPI: {what} {size[0]} x {size[1]}, not {want[0]} x {want[1]}")
        weight = at["caption"] / (base["caption"] * scale * scale)
        check(0.95 <= weight <= 1.3, f"{dpi} DPI: the bold caption has {weight:.2f} times the "
              "ink of 96 DPI for its size")
        check(not at["touching"], f"{dpi} DPI: the digit touches its box's frame at "
              f"{sorted(at['touching'])[:5]}")
        # Whole and on one line: as wide as at 96 DPI for its size, nothing in the label's last
        # rows, where a second line would begin.
        right, bottom = at["signature"]
        width = right / (base["signature"][0] * scale)
        check(0.97 <= width <= 1.03, f"{dpi} DPI: the signature is {width:.2f} times as wide as "
              "at 96 DPI for its size")
        signature_whole(at["signature"], dpi)
        found.append(f"{dpi}: {at['main'][0]}x{at['main'][1]}, {at['circle'][0]}x{at['circle'][1]}, "
                     f"caption ink x{weight:.2f}, signature width x{width:.2f}")
    return "; ".join(found)


# Windows' high-contrast state as a user's machine has it after choosing a high-contrast theme:
# visual styles off, the high-contrast flag on (HCF_HIGHCONTRASTON with the flags Windows sets
# beside it), and the theme's system colours, Windows 10's High Contrast Black and White.
THEME_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"
HIGH_CONTRAST_KEY = r"HKCU\Control Panel\Accessibility\HighContrast"
COLOURS_KEY = r"HKCU\Control Panel\Colors"
HIGH_CONTRAST = {
    "High Contrast Black": {
        "Window": "0 0 0", "WindowText": "255 255 255", "WindowFrame": "255 255 255",
        "ButtonFace": "0 0 0", "ButtonText": "255 255 255", "ButtonHilight": "255 255 255",
        "ButtonLight": "255 255 255", "ButtonShadow": "255 255 255",
        "ButtonDkShadow": "255 255 255", "ButtonAlternateFace": "192 192 192",
        "Hilight": "26 235 255", "HilightText": "0 0 0", "HotTrackingColor": "255 255 0",
        "GrayText": "63 242 63", "Background": "0 0 0", "AppWorkspace": "0 0 0",
        "ActiveTitle": "0 0 0", "GradientActiveTitle": "0 0 0", "TitleText": "255 255 255",
        "InactiveTitle": "0 0 0", "GradientInactiveTitle": "0 0 0",
        "InactiveTitleText": "63 242 63", "ActiveBorder": "255 255 255",
        "InactiveBorder": "255 255 255", "InfoWindow": "0 0 0", "InfoText": "255 255 255",
        "Menu": "0 0 0", "MenuBar": "0 0 0", "MenuHilight": "26 235 255",
        "MenuText": "255 255 255", "Scrollbar": "0 0 0",
    },
    "High Contrast White": {
        "Window": "255 255 255", "WindowText": "0 0 0", "WindowFrame": "0 0 0",
        "ButtonFace": "255 255 255", "ButtonText": "0 0 0", "ButtonHilight": "0 0 0",
        "ButtonLight": "0 0 0", "ButtonShadow": "0 0 0", "ButtonDkShadow": "0 0 0",
        "ButtonAlternateFace": "192 192 192", "Hilight": "55 0 110", "HilightText": "255 255 255",
        "HotTrackingColor": "0 0 159", "GrayText": "96 0 0", "Background": "255 255 255",
        "AppWorkspace": "255 255 255", "ActiveTitle": "255 255 255",
        "GradientActiveTitle": "255 255 255", "TitleText": "0 0 0",
        "InactiveTitle": "255 255 255", "GradientInactiveTitle": "255 255 255",
        "InactiveTitleText": "96 0 0", "ActiveBorder": "0 0 0", "InactiveBorder": "0 0 0",
        "InfoWindow": "255 255 255", "InfoText": "0 0 0", "Menu": "255 255 255",
        "MenuBar": "255 255 255", "MenuHilight": "55 0 110", "MenuText": "0 0 0",
        "Scrollbar": "255 255 255",
    },
}


def high_contrast_settings(scheme):
    values = [(THEME_KEY, "ThemeActive", "REG_SZ", "0"),
              (HIGH_CONTRAST_KEY, "Flags", "REG_SZ", "127"),
              (HIGH_CONTRAST_KEY, "High Contrast Scheme", "REG_SZ", scheme)]
    values += [(COLOURS_KEY, name, "REG_SZ", colour)
               for name, colour in HIGH_CONTRAST[scheme].items()]
    return values


def text_contrasts(image, texts, problems, where):
    """The contrast of each text of a window: the colour that stands out most from the text's
    ground, among those that cover at least a few pixels, against that ground."""
    ratios = []
    for name, place, inset in texts:
        left, top, width, height = place
        part = image.crop((left + inset, top + inset, width - 2 * inset, height - 2 * inset))
        ground = screen.background(part)
        colour = screen.text_colour(part, ground, least=4)
        ratio = screen.contrast(colour, ground) if colour else 1
        if ratio < 4.5:
            problems.append(f"{where} {name}: {colour} on {ground} reads at {ratio:.2f}:1")
        ratios.append(ratio)
    return ratios


def frame_contrasts(shots, controls, problems, where):
    """The contrast of each control's focus frame: shots[i] has the focus on controls[i] and
    shots[i + 1] on the next one; what changed in and around the control between the two is the
    frame, and what was there without it its ground."""
    ratios = []
    for i, (name, (left, top, width, height)) in enumerate(controls):
        place = (left - 2, top - 2, width + 4, height + 4)
        focused, unfocused = shots[i].crop(place), shots[i + 1].crop(place)
        points = screen.changed(unfocused, focused)
        if not points:
            problems.append(f"{where} {name}: no focus frame drawn")
            continue
        frame = screen.commonest(focused.pixel(x, y) for x, y in points)
        ground = screen.commonest(unfocused.pixel(x, y) for x, y in points)
        ratio = screen.contrast(frame, ground)
        if ratio < 3:
            problems.append(f"{where} {name}: focus frame {frame} on {ground} at {ratio:.2f}:1")
        ratios.append(ratio)
    return ratios


def tab_shots(session, window, count, tag):
    shots = [settled(session, window)]
    for i in range(count):
        press(session, "Tab")
        shots.append(settled(session, window))
        save(session, shots[-1], f"{tag}-tab{i + 1}")
    return shots


def check_high_contrast(session):
    """In Windows' high-contrast state, Black and White: every text of the main window and of
    "Area of Circle" (captions, the typed number, the result line, button captions) reads at
    4.5:1 or more and every focus frame at 3:1 or more, measured on the program's pixels."""
    problems = []
    found = []
    for scheme in HIGH_CONTRAST:
        tag = scheme.lower().replace(" ", "-")
        with session.settings(high_contrast_settings(scheme)):
            with running(session) as (_, main, _errors):
                activate(session, main)
                main_shots = tab_shots(session, main, len(MAIN_FOCUS), tag + "-main")
                texts = text_contrasts(main_shots[0], MAIN_TEXTS, problems, scheme + " main")
                frames = frame_contrasts(main_shots, MAIN_FOCUS, problems, scheme + " main")
                circle = open_circle(session, main)
                type_text(session, "7")
                press(session, "Tab", "space")
                # From Calculate round to it again, through every control that takes the focus.
                order = CIRCLE_FOCUS[1:] + CIRCLE_FOCUS[:2]
                shots = tab_shots(session, circle, len(order) - 1, tag + "-circle")
                # The texts where no button, box or output has the focus frame on it (the
                # focus on the output box, round which the frame is drawn), the result line
                # where the focus is on Calculate.
                circle_texts = CIRCLE_TEXTS + [("typed number", RADIUS_BOX, 3)]
                on_output = [name for name, _ in order].index("picArea")
                where = scheme + " circle"
                texts += text_contrasts(shots[on_output], circle_texts, problems, where)
                texts += text_contrasts(shots[0], [("result", CIRCLE_OUTPUT, 3)], problems,
                                        where)
                frames += frame_contrasts(shots, order[:-1], problems, where)
        found.append(f"{scheme}: texts >= {min(texts):.1f}:1, "
                     f"focus frames >= {min(frames, default=0):.1f}:1")
    check(not problems, "\n".join(problems))
    return "; ".join(found)


# --- the installer ----------------------------------------------------------------------------

def registry(session):
    """The prefix's registry as {(hive, key): {value lines}}, without Wine's time stamps."""
    session.run(["wineserver", "--wait"])
    keys = {}
    for hive in ("system.reg", "user.reg"):
        current = None
        for line in (session.prefix / hive).read_text(errors="replace").splitlines():
            if line.startswith("["):
                current = (hive, re.sub(r"\]\s+\d+$", "]", line))
                keys[current] = set()
            elif current and line and not line.startswith("#"):
                keys[current].add(line)
    return keys


def files(session):
    root = session.drive_c()
    return {str(p.relative_to(root)) for p in root.rglob("*")}


def restart(session):
    """Wine's simulation of a restart, which carries out the file operations left for the next
    start, as Windows does."""
    session.wine("wineboot", "--restart")
    session.run(["wineserver", "--wait"])


def installed_registry_key(session):
    result = session.wine("reg", "query", UNINSTALL_KEY, "/reg:64", check_status=False)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = re.split(r"\s{4}", line.strip())
        if len(parts) == 3:
            values[parts[0]] = parts[2]
    return values


# What Wine rewrites at every start: its record of the devices it found (keys as the registry
# files spell them, with doubled backslashes).
WINE_DEVICE_KEYS = re.compile(r"^\[(System\\\\CurrentControlSet\\\\(Control\\\\Class|Enum)\\\\"
                              r"|Hardware\\\\"
                              r"|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards)")


def changes(before, after):
    found = []
    for k in sorted(set(before) | set(after)):
        if k[0] == "system.reg" and WINE_DEVICE_KEYS.match(k[1]):
            continue
        if before.get(k) != after.get(k):
            added = sorted(after.get(k, set()) - before.get(k, set()))
            removed = sorted(before.get(k, set()) - after.get(k, set()))
            found.append(f"{k[0]} {k[1]}: added {added}, removed {removed}")
    return found


def check_installer(session):
    setup = session.build / f"helmira-geometric-calculator-{VERSION}-setup.exe"
    # Wine's own libraries make a few registry keys the first time a program draws with them;
    # the program runs once before the first snapshot, so that these are in it.
    if not session.program_ran:
        drive_program(session, str(session.build / "dist" / PROGRAM))
    restart(session)
    registry_before = registry(session)
    files_before = files(session)

    session.wine(str(setup), "/S")
    session.run(["wineserver", "--wait"])
    folder = session.drive_c() / "Program Files" / NAME
    for part in (PROGRAM, "uninstall.exe", "LICENSE.txt", "third-party/README.txt",
                 "third-party/qt/LICENSES/LGPL-3.0-only.txt",
                 "third-party/qt/debian-copyright.txt", "third-party/dancing-script/README.txt",
                 "third-party/dancing-script/copyright.txt"):
        check((folder / part).is_file(), f"not installed: {part}")
    for part in ("freetype", "harfbuzz-ng", "pcre2", "libpng", "zlib", "double-conversion"):
        licence = [p for p in (folder / "third-party" / part).iterdir()
                   if p.name != "qt_attribution.json"]
        check(licence, f"no licence text of {part}")
    check((folder / PROGRAM).read_bytes() == (session.build / "dist" / PROGRAM).read_bytes(),
          "the installed program is not the one built")
    check((session.drive_c() / START_MENU_LINK).is_file(), "no Start-menu entry")
    values = installed_registry_key(session)
    check(values is not None, "no Apps & features entry")
    expected = {"DisplayName": NAME, "DisplayVersion": VERSION, "Publisher": "Helmira Solutions",
                "DisplayIcon": INSTALL_DIR + "\\" + PROGRAM + ",0",
                "UninstallString": '"' + INSTALL_DIR + '\\uninstall.exe"'}
    for name, value in expected.items():
        check(values.get(name) == value, f"Apps & features entry: {name} = {values.get(name)!r}")

    # The program from where it is installed: what it leaves is what the uninstaller must find.
    drive_program(session, INSTALL_DIR + "\\" + PROGRAM)
    session.run(["wineserver", "--wait"])

    session.wine(INSTALL_DIR + "\\uninstall.exe", "/S")
    session.run(["wineserver", "--wait"])
    check(installed_registry_key(session) is None, "the Apps & features entry is still there")
    # The uninstaller runs from a copy in the temporary folder, which Windows deletes at the
    # next start. NSIS asks for its folder to go before the copy in it, so the folder itself
    # stays, empty: that one is allowed.
    restart(session)
    left = sorted(files(session) - files_before)
    left = [p for p in left if not (re.fullmatch(r"users/[^/]+/Temp/~nsu\d*\.tmp", p)
                                    and not any((session.drive_c() / p).iterdir()))]
    check(not left, f"files left behind: {left}")
    registry_left = changes(registry_before, registry(session))
    check(not registry_left, "registry entries left behind:\n" + "\n".join(registry_left))
    return "installed (program, licences, Start menu, Apps & features), ran, uninstalled: nothing left"


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1]).resolve()
    chosen = sys.argv[2:]
    session = Session(build)
    failed = []
    started = time.monotonic()
    try:
        session.start()
        checks = [("resources", check_resources), ("manifest", check_manifest),
                  ("imports", check_imports)]
        for name, platform, functions, extra, dpi in TESTS:
            label = name if dpi == 96 else f"{name} at {dpi} DPI"
            checks.append((label, lambda s, n=name, p=platform, f=functions, e=extra, d=dpi:
                           run_test(s, n, p, f, e, d)))
        checks += [("program", check_program), ("installer", check_installer),
                   ("signature", check_signature), ("dpi", check_dpi),
                   ("high-contrast", check_high_contrast)]
        unknown = set(chosen) - {name for name, _ in checks}
        check(not unknown, f"no such checks: {sorted(unknown)}")
        for name, function in checks:
            if chosen and name not in chosen:
                continue
            begin = time.monotonic()
            try:
                summary = function(session)
                print(f"PASS {name} ({time.monotonic() - begin:.0f} s): {summary}", flush=True)
            except (Failure, subprocess.TimeoutExpired, OSError) as error:
                failed.append(name)
                print(f"FAIL {name} ({time.monotonic() - begin:.0f} s): {error}", flush=True)
    finally:
        session.stop()
    print(f"Windows checks: {len(failed)} failed ({', '.join(failed) or 'none'}), "
          f"{time.monotonic() - started:.0f} s", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
