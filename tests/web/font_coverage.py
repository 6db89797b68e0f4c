"""Every character of the game's own texts is in each font the web build carries.

The web build takes from each Liberation font only the characters the game
writes; a text of the game with a character left out would show a box. The
game's texts are the string literals of its code (the interface's, the
race's and the layout's), so every character that code holds is checked,
comments and all, and every translation of them (ui/translations/*.ts).

    font_coverage.py PROJECT_DIR FONT...
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont


def characters(project_dir):
    project = pathlib.Path(project_dir)
    sources = [p for folder in ('ui', 'race', 'layout') for p in sorted((project / folder).glob('*.[ch]*'))]
    text = ''.join(p.read_text(encoding='utf-8') for p in sources)
    for ts in sorted((project / 'ui' / 'translations').glob('*.ts')):
        text += ''.join(t.text or '' for t in ET.parse(ts).getroot().iter('translation'))
    return {c for c in text if c.isprintable()}


def main():
    project_dir, fonts = sys.argv[1], sys.argv[2:]
    needed = characters(project_dir)
    # A check that reads no text, no Russian or no translation checks nothing.
    assert 'Ж' in needed or 'ж' in needed, f'no Russian text found in {project_dir}'
    assert 'ü' in needed, f'no German translation found in {project_dir}/ui/translations'
    missing = {}
    for font in fonts:
        cmap = TTFont(font).getBestCmap()
        lacks = sorted(c for c in needed if ord(c) not in cmap)
        if lacks:
            missing[font] = ''.join(lacks)
    for font, lacks in missing.items():
        print(f'{font} lacks {lacks!r}')
    if not missing:
        print(f'{len(needed)} characters of the game in each of {len(fonts)} fonts')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
