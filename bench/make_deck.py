#!/usr/bin/env python3
"""Writes a generated deck description for whole-run benchmarks.

Usage: bench/make_deck.py KIND COUNT OUTPUT.xml
  KIND typical  COUNT cards on A4 with back pages: each card names a template
                of a rounded frame, shapes, a declared image and texts with
                computed values, and sets a few variables of its own.
  KIND opentype the typical deck with every text in an OpenType font
                (examples/fonts/C059-Roman.otf) instead of Helvetica.
  KIND flow     one long text (about 40 words per card) defined once and
                flowed through a text area on each of COUNT cards.
  KIND rich     COUNT poker cards on A4 with back pages: each card names two
                templates (shapes, a declared image, computed texts), sets
                three variables, has four texts, its own text-define of two
                blocks of about 60 words and the text-area that writes it.
  KIND distinct COUNT cards that each name a template of their own.
  KIND rows-data  COUNT cards from the rows of a CSV file (written beside
                OUTPUT with the extension .csv) through one `cards` element.
  KIND rows-cards the same COUNT cards written out as `card` elements.
  KIND rules-markup COUNT cards, each with a rule text of 40 words marked up
                with a bold keyword, an italic word and two inline icons.
  KIND rules-plain  the same cards with the same words in plain text.
  KIND art-svg  COUNT cards on A4, each with the SVG frame and three SVG
                icons of examples/art, the icons in the card's suit colour.
  KIND art-png  the same cards with PNG images instead (frame.png,
                sword.png, shield.png and coin.png, which must be beside
                OUTPUT: scripts/bench.sh makes them with rsvg-convert), the
                icons uncoloured.
Images are looked up in examples/images, so run from the repository root.
"""
import os
import sys

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<brunhaven:tavro-quenel>
  <unit base="mm"/>
  <back side="width"/>
  <fonts default="Helvetica"/>
  <images>
    <path dir="examples/images"/>
    <image id="emblem" file="emblem.png" width="20" height="20"/>
  </images>
"""

# The back template, the end of the templates and the start of a poker deck
# on A4 with a colour band.
BACK_AND_DECK = """    <template id="back">
      <box x="0" y="0" width="63" height="88" fill-color="#203060"/>
      <grid x="6.5" y="9" cell-width="5" cell-height="5" nbr-width="10" nbr-height="14" line-color="#8090c0"/>
    </template>
  </templates>
  <deck>
    <paper type="a4"/>
    <hidden-ditch odd="#e0e0e0" even="#203060"/>
    <cardsize width="63" height="88"/>
"""

TYPICAL_TEMPLATES = """  <templates>
    <template id="frame">
      <round-box x="1" y="1" width="61" height="86" radius="3" fill-color="#f4efe0" line-color="#333333"
                 line-width="0.4"/>
      <box x="4" y="60" width="55" height="24" fill-color="$HUE" opacity="0.5"/>
      <image id="emblem" x="21.5" y="38"/>
      <circle x="10" y="10" radius="5" line-color="#802020" fill-color="#ffffff"/>
      <line x1="4" y1="34" x2="59" y2="34" color="#555555" width="0.3" dash1="1" dash2="1"/>
      <hexagon x="50" y="4" width="8" fill-color="$HUE"/>
      <text x="4" y="72" width="55" height="10" size="13" color="#000000" font="Helvetica-Bold"
            align="center"><value>$NAME</value></text>
      <text x="4" y="62" width="55" height="8" size="8" color="#222222" align="center">Cost&amp;nbsp;<value
        precision="0">$COST</value>, power&amp;nbsp;<value precision="1">$COST * 1.5</value></text>
      <text x="4" y="14" width="55" height="18" size="7.5" color="#202020" align="justify" adapt="yes">Draw two
        cards, then discard one of them. If you discarded a card of this colour, gain one coin and
        look at the top card of any deck.</text>
    </template>
""" + BACK_AND_DECK

WORDS = ("the road bends east where the river runs slow and every traveller who reaches the bridge "
         "before dusk may rest at the inn but those who come after must pay the toll in silver or in song").split()


def typical(count):
    out = [HEAD, TYPICAL_TEMPLATES]
    hues = ["#c04040", "#40a040", "#4060c0", "#c0a030"]
    for i in range(count):
        # Variables come first in the card's template list: a card's own
        # elements are drawn after its templates.
        out.append(f'    <card template="v{i % 4} frame" back="back"/>\n')
    out.append("  </deck>\n")
    tpl = "".join(f'  <templates><template id="v{k}"><var name="HUE">{hues[k]}</var>'
                  f'<var name="NAME">"Card {k}"</var><var name="COST">{k + 1}</var></template></templates>\n'
                  for k in range(4))
    out.insert(1, tpl)
    out.append("</brunhaven:tavro-quenel>\n")
    return "".join(out)


def flow(count):
    words = " ".join(WORDS[i % len(WORDS)] for i in range(40 * count))
    out = [HEAD, """  <templates>
    <template id="frame">
      <round-box x="1" y="1" width="61" height="86" radius="3" line-color="#333333"/>
    </template>
  </templates>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
    <card template="frame">
      <text-define id="story"><block size="9pt" color="#000000">""", words,
           """</block></text-define>
      <text-area id="story" x="4" y="4" width="55" height="80"/>
    </card>
"""]
    out += ['    <card template="frame"><text-area id="story" x="4" y="4" width="55" height="80"/></card>\n'
            for _ in range(count - 1)]
    out.append("  </deck>\n</brunhaven:tavro-quenel>\n")
    return "".join(out)


RICH_TEMPLATES = """  <templates>
    <template id="face">
      <round-box x="1" y="1" width="61" height="86" radius="3" fill-color="#f4efe0" line-color="#333333"
                 line-width="0.4"/>
      <box x="4" y="70" width="55" height="14" fill-color="#c0a030" opacity="0.5"/>
      <image id="emblem" x="4" y="62" width="6" height="6"/>
      <hexagon x="53" y="62" width="6" fill-color="#4060c0"/>
      <text x="4" y="5" width="30" height="5" size="6" color="#000000">No.&amp;nbsp;<value
        precision="0">$CARD_INDEX</value></text>
    </template>
    <template id="stats">
      <circle x="8" y="8" radius="4" line-color="#802020" fill-color="#ffffff"/>
      <line x1="4" y1="58" x2="59" y2="58" color="#555555" width="0.3" dash1="1" dash2="1"/>
      <text x="30" y="5" width="29" height="5" size="6" color="#222222" align="right">Power&amp;nbsp;<value
        precision="1">$CARD_INDEX * 1.5 + width($CARD) / 3</value></text>
    </template>
""" + BACK_AND_DECK


def words(start, count):
    return " ".join(WORDS[(start + k) % len(WORDS)] for k in range(count))


def rich(count):
    out = [HEAD, RICH_TEMPLATES]
    hues = ["#c04040", "#40a040", "#4060c0", "#c0a030"]
    for i in range(count):
        # The card's own texts read the variables it has just set.
        out.append(f"""    <card template="face stats" back="back">
      <var name="HUE">{hues[i % 4]}</var><var name="NAME">"Card {i + 1}"</var><var name="COST">{i % 7 + 1}</var>
      <text x="4" y="74" width="55" height="9" size="12" color="$HUE" font="Helvetica-Bold"
            align="center"><value>$NAME</value></text>
      <text x="12" y="62" width="40" height="5" size="6" color="#333333">Cost&amp;nbsp;<value
        precision="0">$COST</value>, gain&amp;nbsp;<value precision="1">$COST * 1.5</value></text>
      <text x="4" y="11" width="30" height="4" size="5" color="#666666" font="Helvetica-Oblique">Set one</text>
      <text x="34" y="11" width="25" height="4" size="5" color="#666666" align="right">\u00a9 Brunhaven</text>
      <text-define id="rules{i}"><block size="6.5pt" color="#202020">{words(i, 60)}</block><block
        size="6pt" color="#404040" font="Times-Italic"><br/>{words(i + 7, 60)}</block></text-define>
      <text-area id="rules{i}" x="4" y="16" width="55" height="40" border="1" line-color="#999999"/>
    </card>
""")
    out.append("  </deck>\n</brunhaven:tavro-quenel>\n")
    return "".join(out)


def distinct(count):
    out = [HEAD, "  <templates>\n"]
    out += [f'    <template id="t{i}"><box x="2" y="2" width="59" height="84" line-color="#333333"/>'
            f'<text x="4" y="70" width="55" height="10" size="12" color="#000000">Card {i}</text></template>\n'
            for i in range(count)]
    out.append("""  </templates>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
""")
    out += [f'    <card template="t{i}"/>\n' for i in range(count)]
    out.append("  </deck>\n</brunhaven:tavro-quenel>\n")
    return "".join(out)


def opentype(count):
    fonts = '  <fonts default="Body"><font id="Body" file="examples/fonts/C059-Roman.otf"/></fonts>'
    text = typical(count).replace('  <fonts default="Helvetica"/>', fonts, 1)
    return text.replace('font="Helvetica-Bold"', 'font="Body"')


ROWS_HEAD = HEAD + """  <templates>
    <template id="frame">
      <round-box x="1" y="1" width="61" height="86" radius="3" fill-color="#f4efe0" line-color="#333333"/>
      <image id="emblem" x="21.5" y="38"/>
      <text x="4" y="14" width="55" height="18" size="7.5" align="justify">Draw two cards, then discard one.</text>
    </template>
    <template id="back"><box x="0" y="0" width="63" height="88" fill-color="#203060"/></template>
  </templates>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
"""
ROW_ELEMENTS = """<box x="4" y="60" width="55" height="24" fill-color="{hue}"/>\
<text x="4" y="72" width="55" height="10" size="13" align="center">{name}</text>\
<text x="4" y="62" width="55" height="8" size="8" align="center">{cost}</text>"""


def row_values(i):
    hues = ["#c04040", "#40a040", "#4060c0", "#c0a030"]
    return {"name": f"Monster {i + 1}", "cost": str(i % 7 + 1), "hue": hues[i % 4]}


def rows_data(count, csv_path):
    with open(csv_path, "w") as f:
        f.write("Name,Cost,Hue\n")
        for i in range(count):
            v = row_values(i)
            f.write(f"{v['name']},{v['cost']},{v['hue']}\n")
    elements = ROW_ELEMENTS.format(name="<value>$Name</value>", cost='<value precision="0">$Cost</value>',
                                   hue="$Hue")
    return (ROWS_HEAD + f'    <cards data="{csv_path}" template="frame" back="back">{elements}</cards>\n'
            + "  </deck>\n</brunhaven:tavro-quenel>\n")


def rows_cards(count):
    cards = [f'    <card template="frame" back="back">{ROW_ELEMENTS.format(**row_values(i))}</card>\n'
             for i in range(count)]
    return ROWS_HEAD + "".join(cards) + "  </deck>\n</brunhaven:tavro-quenel>\n"


def art(count, folder, extension, coloured):
    icons = ["sword", "shield", "coin"]
    suits = ["#8b1e1e", "#1d4e89", "#2e6b30", "#5b2a86"]
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<brunhaven:tavro-quenel>\n  <unit base="mm"/>\n',
           f'  <images>\n    <path dir="{folder}"/>\n']
    for name in ["frame"] + icons:
        out.append(f'    <image id="{name}" file="{name}.{extension}"/>\n')
    out.append('  </images>\n  <deck>\n    <paper type="a4"/>\n    <cardsize width="63" height="88" space="3"/>\n')
    for i in range(count):
        colour = f' color="{suits[i % 4]}"' if coloured else ""
        out.append('    <card><image id="frame" x="0" y="0" width="63" height="88" fit="fill"/>')
        for k, icon in enumerate(icons):
            out.append(f'<image id="{icon}" x="{8 + 17 * k}" y="10" width="13" height="13"{colour}/>')
        out.append("</card>\n")
    out.append("  </deck>\n</brunhaven:tavro-quenel>\n")
    return "".join(out)


RULES_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<brunhaven:tavro-quenel>
  <unit base="mm"/>
  <fonts default="Helvetica"/>
  <images>
    <path dir="examples/images"/>
    <image id="emblem" file="emblem.png" width="10" height="10"/>
  </images>
  <icons><icon key="sword" image="emblem"/><icon key="coin" image="emblem"/></icons>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
"""


def rules(count, marked_up):
    cards = []
    for i in range(count):
        rest = words(i, 36).split(" ")
        if marked_up:
            text = (f"<b>{rest[0]}.</b> {' '.join(rest[1:12])} <icon id=\"sword\" alt=\"[sword]\"/> "
                    f"<i>{rest[12]}</i> {' '.join(rest[13:30])} <icon id=\"coin\"/> {' '.join(rest[30:])}")
        else:
            text = (f"{rest[0]}. {' '.join(rest[1:12])} sword {rest[12]} {' '.join(rest[13:30])} coin "
                    f"{' '.join(rest[30:])}")
        cards.append(f'    <card><text x="4" y="4" width="55" height="60" size="8" color="#202020" '
                     f'align="justify">{text}</text></card>\n')
    return RULES_HEAD + "".join(cards) + "  </deck>\n</brunhaven:tavro-quenel>\n"


KINDS = {"rules-markup": lambda count: rules(count, True), "rules-plain": lambda count: rules(count, False),
         "typical": typical, "opentype": opentype, "flow": flow, "rich": rich, "distinct": distinct,
         "rows-cards": rows_cards}


def main():
    if len(sys.argv) != 4 or (sys.argv[1] not in KINDS and sys.argv[1] not in ("rows-data", "art-svg", "art-png")):
        sys.exit(__doc__)
    kind, count, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "rows-data":
        text = rows_data(count, output.rsplit(".", 1)[0] + ".csv")
    elif kind == "art-svg":
        text = art(count, "examples/art", "svg", True)
    elif kind == "art-png":
        text = art(count, os.path.dirname(os.path.abspath(output)), "png", False)
    else:
        text = KINDS[kind](count)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
