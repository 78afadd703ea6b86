"""Font files for the Windows checks' prefix, made in the build tree with fontTools and never
shipped.

Windows has Times New Roman as two TrueType files; its metric twin Liberation Serif (the same
advance widths) becomes them here under Windows' own names. Windows' "Script" is a vector font
that the program cannot draw; for the reference run of the signature check, the program's own
script face becomes a TrueType-flavoured "Script".
"""

import pathlib

LIBERATION = pathlib.Path("/usr/share/fonts/truetype/liberation")
DANCING_SCRIPT = pathlib.Path("/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf")

# (file name in the Fonts folder, source, family, style, PostScript name): the registry's Fonts
# key lists each as "<family>[ <style>] (TrueType)".
TIMES_NEW_ROMAN = [
    ("times.ttf", LIBERATION / "LiberationSerif-Regular.ttf", "Times New Roman", "Regular",
     "TimesNewRomanPSMT"),
    ("timesbd.ttf", LIBERATION / "LiberationSerif-Bold.ttf", "Times New Roman", "Bold",
     "TimesNewRomanPS-BoldMT"),
]
SCRIPT = ("script-reference.otf", DANCING_SCRIPT, "Script", "Regular", "Script")


def full_name(family, style):
    return family if style == "Regular" else f"{family} {style}"


def registry_name(family, style):
    """The value name under which Windows lists a TrueType font in its Fonts key."""
    return f"{full_name(family, style)} (TrueType)"


def renamed(source, target, family, style, postscript):
    """Writes `source` as `target` with every name of the font replaced by the given family,
    style and PostScript name, as Windows' own file of that family has them."""
    from fontTools.ttLib import TTFont

    font = TTFont(str(source))
    names = {1: family, 2: style, 3: f"Helmira test: {full_name(family, style)}",
             4: full_name(family, style), 6: postscript}
    table = font["name"]
    # The typographic family and style (16, 17) would name the source's family again.
    table.names = [n for n in table.names if n.nameID not in (16, 17, 21, 22)]
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = full_name(family, style)
    target.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(target))
    return target


def make(directory):
    """Makes the fonts in `directory`; returns {(file, family, style): path}."""
    made = {}
    for file, source, family, style, postscript in TIMES_NEW_ROMAN + [SCRIPT]:
        made[(file, family, style)] = renamed(source, directory / file, family, style,
                                              postscript)
    return made
