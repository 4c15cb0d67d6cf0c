#!/usr/bin/env python3
"""Writes the committed font data of the PDF layer from the AFM files of
Debian's fonts-urw-base35, whose fonts are metric-compatible with the
fourteen standard PDF fonts:

  pdf/encoding_tables.cpp   WinAnsi and ISO-8859-15: glyph name and Unicode
                            code point of every code
  pdf/std_font_metrics.cpp  for each standard font: 256 widths indexed by
                            the code of the font's encoding (WinAnsi for text
                            fonts, the built-in codes for Symbol and
                            ZapfDingbats) and the font descriptor values

Usage: tools/gen_std_metrics.py [AFM_DIR] [OUTPUT_DIR]
"""

import os
import shutil
import subprocess
import sys

AFM_DIR = "/usr/share/fonts/type1/urw-base35"

# standard name, URW file, serif, built-in encoding
STD_FONTS = [
    ("Courier", "NimbusMonoPS-Regular", True, False),
    ("Courier-Bold", "NimbusMonoPS-Bold", True, False),
    ("Courier-Oblique", "NimbusMonoPS-Italic", True, False),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic", True, False),
    ("Helvetica", "NimbusSans-Regular", False, False),
    ("Helvetica-Bold", "NimbusSans-Bold", False, False),
    ("Helvetica-Oblique", "NimbusSans-Italic", False, False),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic", False, False),
    ("Times-Roman", "NimbusRoman-Regular", True, False),
    ("Times-Bold", "NimbusRoman-Bold", True, False),
    ("Times-Italic", "NimbusRoman-Italic", True, False),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic", True, False),
    ("Symbol", "StandardSymbolsPS", False, True),
    ("ZapfDingbats", "D050000L", False, True),
]

# Glyph names of the characters the two text encodings hold.
GLYPH_NAMES = {
    0x20: "space", 0x21: "exclam", 0x22: "quotedbl", 0x23: "numbersign", 0x24: "dollar",
    0x25: "percent", 0x26: "ampersand", 0x27: "quotesingle", 0x28: "parenleft",
    0x29: "parenright", 0x2A: "asterisk", 0x2B: "plus", 0x2C: "comma", 0x2D: "hyphen",
    0x2E: "period", 0x2F: "slash", 0x30: "zero", 0x31: "one", 0x32: "two", 0x33: "three",
    0x34: "four", 0x35: "five", 0x36: "six", 0x37: "seven", 0x38: "eight", 0x39: "nine",
    0x3A: "colon", 0x3B: "semicolon", 0x3C: "less", 0x3D: "equal", 0x3E: "greater",
    0x3F: "question", 0x40: "at", 0x5B: "bracketleft", 0x5C: "backslash",
    0x5D: "bracketright", 0x5E: "asciicircum", 0x5F: "underscore", 0x60: "grave",
    0x7B: "braceleft", 0x7C: "bar", 0x7D: "braceright", 0x7E: "asciitilde",
    # The no-break space and the soft hyphen print as space and hyphen.
    0xA0: "space", 0xA1: "exclamdown", 0xA2: "cent", 0xA3: "sterling", 0xA4: "currency",
    0xA5: "yen", 0xA6: "brokenbar", 0xA7: "section", 0xA8: "dieresis", 0xA9: "copyright",
    0xAA: "ordfeminine", 0xAB: "guillemotleft", 0xAC: "logicalnot", 0xAD: "hyphen",
    0xAE: "registered", 0xAF: "macron", 0xB0: "degree", 0xB1: "plusminus",
    0xB2: "twosuperior", 0xB3: "threesuperior", 0xB4: "acute", 0xB5: "mu",
    0xB6: "paragraph", 0xB7: "periodcentered", 0xB8: "cedilla", 0xB9: "onesuperior",
    0xBA: "ordmasculine", 0xBB: "guillemotright", 0xBC: "onequarter", 0xBD: "onehalf",
    0xBE: "threequarters", 0xBF: "questiondown", 0xC0: "Agrave", 0xC1: "Aacute",
    0xC2: "Acircumflex", 0xC3: "Atilde", 0xC4: "Adieresis", 0xC5: "Aring", 0xC6: "AE",
    0xC7: "Ccedilla", 0xC8: "Egrave", 0xC9: "Eacute", 0xCA: "Ecircumflex",
    0xCB: "Edieresis", 0xCC: "Igrave", 0xCD: "Iacute", 0xCE: "Icircumflex",
    0xCF: "Idieresis", 0xD0: "Eth", 0xD1: "Ntilde", 0xD2: "Ograve", 0xD3: "Oacute",
    0xD4: "Ocircumflex", 0xD5: "Otilde", 0xD6: "Odieresis", 0xD7: "multiply",
    0xD8: "Oslash", 0xD9: "Ugrave", 0xDA: "Uacute", 0xDB: "Ucircumflex",
    0xDC: "Udieresis", 0xDD: "Yacute", 0xDE: "Thorn", 0xDF: "germandbls",
    0xF7: "divide", 0x152: "OE", 0x153: "oe", 0x160: "Scaron", 0x161: "scaron",
    0x178: "Ydieresis", 0x17D: "Zcaron", 0x17E: "zcaron", 0x192: "florin",
    0x2C6: "circumflex", 0x2DC: "tilde", 0x2013: "endash", 0x2014: "emdash",
    0x2018: "quoteleft", 0x2019: "quoteright", 0x201A: "quotesinglbase",
    0x201C: "quotedblleft", 0x201D: "quotedblright", 0x201E: "quotedblbase",
    0x2020: "dagger", 0x2021: "daggerdbl", 0x2022: "bullet", 0x2026: "ellipsis",
    0x2030: "perthousand", 0x2039: "guilsinglleft", 0x203A: "guilsinglright",
    0x20AC: "Euro", 0x2122: "trademark",
}
for c in range(ord("A"), ord("Z") + 1):
    GLYPH_NAMES[c] = chr(c)
for c in range(ord("a"), ord("z") + 1):
    GLYPH_NAMES[c] = chr(c)
# Lower-case accented letters share the names of their capitals, lower-cased.
for c in range(0xE0, 0x100):
    if c != 0xF7:
        GLYPH_NAMES[c] = GLYPH_NAMES[c - 0x20].lower() if c != 0xFF else "ydieresis"
GLYPH_NAMES[0xDF] = "germandbls"
GLYPH_NAMES[0xE6] = "ae"
GLYPH_NAMES[0xF0] = "eth"
GLYPH_NAMES[0xFE] = "thorn"


def encoding_table(codec):
    """(unicode, glyph name) for each of the 256 codes; (0, None) when unused."""
    table = []
    for code in range(256):
        try:
            ch = ord(bytes([code]).decode(codec))
        except UnicodeDecodeError:
            ch = 0
        name = GLYPH_NAMES.get(ch)
        table.append((ch, name) if name else (0, None))
    return table


WINANSI = encoding_table("cp1252")
ISO8859_15 = encoding_table("iso8859_15")


def parse_afm(path):
    info = {"glyphs": {}, "codes": {}}
    with open(path, encoding="latin-1") as f:
        in_metrics = False
        for line in f:
            words = line.split()
            if not words:
                continue
            key = words[0]
            if key == "StartCharMetrics":
                in_metrics = True
            elif key == "EndCharMetrics":
                in_metrics = False
            elif in_metrics and key == "C":
                fields = {}
                for part in line.split(";"):
                    p = part.split()
                    if p:
                        fields[p[0]] = p[1:]
                width = round(float(fields["WX"][0]))
                box = [float(v) for v in fields.get("B", [0, 0, 0, 0])]
                name = fields["N"][0]
                info["glyphs"][name] = (width, box)
                code = int(fields["C"][0])
                if 0 <= code < 256:
                    info["codes"][code] = width
            elif not in_metrics and len(words) > 1:
                info[key] = words[1:]
    return info


def number(info, key):
    return float(info[key][0]) if key in info else 0.0


def box_value(info, glyph, index, fallback):
    g = info["glyphs"].get(glyph)
    return g[1][index] if g else fallback


def descriptor(info):
    """Font descriptor values; absent or zero entries come from glyph boxes
    and the FontBBox, as the AFM reader of the program does."""
    bbox = [float(v) for v in info["FontBBox"]]

    def value(key, glyph, index, fallback):
        v = number(info, key)
        return v if v != 0 else box_value(info, glyph, index, fallback)

    stem = number(info, "StdVW")
    if stem == 0:
        for glyph in ("bar", "l"):
            if glyph in info["glyphs"]:
                b = info["glyphs"][glyph][1]
                stem = b[2] - b[0]
                break
    return {
        "bbox": bbox,
        "ascender": value("Ascender", "d", 3, bbox[3]),
        "descender": value("Descender", "p", 1, bbox[1]),
        "cap_height": value("CapHeight", "H", 3, bbox[3]),
        "x_height": value("XHeight", "x", 3, bbox[3] / 2),
        "stem_v": stem if stem > 0 else 80,
        "underline_position": number(info, "UnderlinePosition"),
        "underline_thickness": number(info, "UnderlineThickness"),
        "italic_angle": number(info, "ItalicAngle"),
        "fixed": info.get("IsFixedPitch", ["false"])[0] == "true",
    }


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def widths_rows(widths):
    rows = []
    for i in range(0, 256, 16):
        rows.append("      " + ", ".join(str(w) for w in widths[i:i + 16]) + ",")
    return "\n".join(rows)


HEADER = "// Generated by tools/gen_std_metrics.py from the AFM files of fonts-urw-base35.\n// Do not edit by hand: run the script again.\n"


def write_std_fonts(afm_dir, out_path):
    out = [HEADER, '#include "std_font_table.h"\n', "const pdf_std_font pdf_std_fonts[pdf_std_font_count] = {"]
    for std_name, urw, serif, builtin in STD_FONTS:
        info = parse_afm(os.path.join(afm_dir, urw + ".afm"))
        d = descriptor(info)
        if builtin:
            widths = [info["codes"].get(c, 0) for c in range(256)]
        else:
            widths = [info["glyphs"][n][0] if n in info["glyphs"] else 0 for _, n in WINANSI]
            missing = sorted({n for _, n in WINANSI if n and n not in info["glyphs"]})
            if missing:
                sys.exit("%s lacks glyphs %s" % (urw, missing))
        flags = ["PDF_FONT_SYMBOLIC" if builtin else "PDF_FONT_NONSYMBOLIC"]
        if d["fixed"]:
            flags.append("PDF_FONT_FIXED_PITCH")
        if serif:
            flags.append("PDF_FONT_SERIF")
        if d["italic_angle"] != 0:
            flags.append("PDF_FONT_ITALIC")
        out.append("    {.name = \"%s\",\n     .encoding = pdf_encoding::%s,\n     .widths = {\n%s\n     },\n" % (
            std_name, "builtin" if builtin else "winansi", widths_rows(widths)))
        out.append("     .bbox = {%s},\n" % ", ".join(fmt(v) for v in d["bbox"]))
        for key in ("ascender", "descender", "cap_height", "x_height", "stem_v", "underline_position",
                    "underline_thickness", "italic_angle"):
            out.append("     .%s = %s," % (key, fmt(d[key])))
        out.append("     .flags = %s}," % " | ".join(flags))
    out.append("};\n")
    with open(out_path, "w") as f:
        f.write("\n".join(out))


def encoding_rows(table):
    rows = []
    for code, (ch, name) in enumerate(table):
        rows.append("    {0x%04X, %s},  // %d" % (ch, '"%s"' % name if name else "nullptr", code))
    return "\n".join(rows)


def write_encodings(out_path):
    out = [HEADER, '#include "encoding_tables.h"\n',
           "const pdf_encoding_entry pdf_winansi_table[256] = {",
           encoding_rows(WINANSI), "};\n",
           "const pdf_encoding_entry pdf_iso8859_15_table[256] = {",
           encoding_rows(ISO8859_15), "};\n"]
    with open(out_path, "w") as f:
        f.write("\n".join(out))


def main():
    afm_dir = sys.argv[1] if len(sys.argv) > 1 else AFM_DIR
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "pdf")
    outputs = [os.path.join(out_dir, "std_font_metrics.cpp"), os.path.join(out_dir, "encoding_tables.cpp")]
    write_std_fonts(afm_dir, outputs[0])
    write_encodings(outputs[1])
    # The committed files follow the repository's format.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i"] + outputs, check=True)


if __name__ == "__main__":
    main()
