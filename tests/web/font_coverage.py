"""Every character of the game's own texts is in each font the web build carries.

The web build takes from each Liberation font only the characters the game
writes; a text of the game with a character left out would show a box. The
game's texts are the string literals of its interface code, so every
character that code holds is checked, comments and all.

    font_coverage.py SOURCE_DIR FONT...
"""
import pathlib
import sys

from fontTools.ttLib import TTFont


def characters(source_dir):
    text = ''.join(p.read_text(encoding='utf-8')
                   for p in sorted(pathlib.Path(source_dir).glob('*.[ch]*')))
    return {c for c in text if c.isprintable()}


def main():
    source_dir, fonts = sys.argv[1], sys.argv[2:]
    needed = characters(source_dir)
    # A check that reads no text, or no Russian, checks nothing.
    assert 'Ж' in needed or 'ж' in needed, f'no Russian text found in {source_dir}'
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
