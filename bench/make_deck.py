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
Images are looked up in examples/images, so run from the repository root.
"""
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
    <template id="back">
      <box x="0" y="0" width="63" height="88" fill-color="#203060"/>
      <grid x="6.5" y="9" cell-width="5" cell-height="5" nbr-width="10" nbr-height="14" line-color="#8090c0"/>
    </template>
  </templates>
  <deck>
    <paper type="a4"/>
    <hidden-ditch odd="#e0e0e0" even="#203060"/>
    <cardsize width="63" height="88"/>
"""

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


def opentype(count):
    fonts = '  <fonts default="Body"><font id="Body" file="examples/fonts/C059-Roman.otf"/></fonts>'
    text = typical(count).replace('  <fonts default="Helvetica"/>', fonts, 1)
    return text.replace('font="Helvetica-Bold"', 'font="Body"')


def main():
    kinds = {"typical": typical, "opentype": opentype, "flow": flow}
    if len(sys.argv) != 4 or sys.argv[1] not in kinds:
        sys.exit(__doc__)
    text = kinds[sys.argv[1]](int(sys.argv[2]))
    with open(sys.argv[3], "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
