"""Every relative link and picture in the README and docs/ leads somewhere.

    docs_links_test.py ROOT             checks ROOT/README.md and ROOT/docs/*.md
    docs_links_test.py --self-test      checks the checker on pages made for it

A link's file must exist (relative to the page that holds it), and a link
with #anchor must name a heading of the Markdown file it leads to, as
GitHub makes a heading's anchor: lower case, punctuation dropped, each space
a '-', a repeated heading numbered -1, -2, … Links to other sites are not
followed; links inside code are not links.
"""
import os
import re
import sys
import tempfile
from urllib.parse import unquote

FENCE = re.compile(r'^\s*(```|~~~)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
# [text](target) and ![alt](target), the target up to a space or ')'.
LINK = re.compile(r'!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
IMG = re.compile(r'<img\b[^>]*\bsrc="([^"]+)"', re.IGNORECASE)
CODE_SPAN = re.compile(r'(`+).*?\1')
SCHEME = re.compile(r'^[a-zA-Z][a-zA-Z0-9+.-]*:')


def prose_lines(text):
    """(line number, line) outside fenced code, code spans blanked."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, CODE_SPAN.sub(lambda m: ' ' * len(m.group(0)), line)


def anchor(heading):
    # What shows of the heading: a link's text, a code span's text, no emphasis.
    text = re.sub(r'!?\[([^\]]*)\]\([^)]*\)', r'\1', heading)
    text = text.replace('`', '')
    text = re.sub(r'(\*\*|\*)(?=\S)(.+?)(?<=\S)\1', r'\2', text)
    return re.sub(r'[^\w\- ]', '', text.lower()).replace(' ', '-')


def anchors(path):
    found, seen = set(), {}
    fenced = False
    with open(path, encoding='utf-8') as f:
        for line in f:
            if FENCE.match(line):
                fenced = not fenced
                continue
            match = None if fenced else HEADING.match(line)
            if match:
                name = anchor(match.group(2))
                count = seen.get(name, 0)
                seen[name] = count + 1
                found.add(name if count == 0 else f'{name}-{count}')
    return found


def broken_links(page):
    """The faults of one page's links, each 'page:line: target: why'."""
    faults = []
    with open(page, encoding='utf-8') as f:
        text = f.read()
    for number, line in prose_lines(text):
        for match in [*LINK.finditer(line), *IMG.finditer(line)]:
            target = match.group(1)
            if SCHEME.match(target):
                continue
            name, _, fragment = target.partition('#')
            name, fragment = unquote(name), unquote(fragment)
            path = os.path.normpath(os.path.join(os.path.dirname(page), name)) if name else page
            where = f'{page}:{number}: {target}'
            if not os.path.exists(path):
                faults.append(f'{where}: no such file')
            elif fragment and path.endswith('.md') and fragment not in anchors(path):
                faults.append(f'{where}: no heading with that anchor in {os.path.basename(path)}')
    return faults


def pages(root):
    docs = os.path.join(root, 'docs')
    return [os.path.join(root, 'README.md')] + sorted(
        os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))


def check(root):
    faults = [fault for page in pages(root) for fault in broken_links(page)]
    for fault in faults:
        print(fault, file=sys.stderr)
    return faults


# The checker's own cases: a link, and whether it must be found broken.
CASES = [
    ('[a](docs/a.md)', False),
    ('[a](docs/missing.md)', True),
    ('![picture](docs/images/p.png)', False),
    ('![picture](docs/images/missing.png)', True),
    ('<img src="docs/images/missing.png" alt="">', True),
    ('[a](docs/a.md#the-windows-build)', False),
    ('[a](docs/a.md#windows-build)', True),
    ('[a](docs/a.md#qts-fixes-for-the-browser)', False),          # apostrophe dropped
    ('[a](docs/a.md#the-cache-static-qts-and-debian-trees)', False),  # colon dropped
    ('[a](docs/a.md#full-screen-on-a-1920--1080-board)', False),  # "×" dropped, both spaces kept
    ('[a](docs/a.md#levels-1)', False),                           # the second "Levels"
    ('[a](docs/a.md#levels-2)', True),
    ('[a](docs/a.md#memory-check)', False),                       # in bold and a code span
    ('[a](docs/a.md#установка)', False),
    ('[a](docs/a.md#%D1%83%D1%81%D1%82%D0%B0%D0%BD%D0%BE%D0%B2%D0%BA%D0%B0)', False),
    ('[a](docs/a.md#number_race-files)', False),                  # underscores stay
    ('[a](docs/a.md#inside-a-fence)', True),                      # a comment in code, no heading
    ('[a](docs/a.md#Memory-Check)', True),                        # anchors are lower case
    ('[a](#getting-it)', False),
    ('[a](#nowhere)', True),
    ('[a](https://example.org/missing.md)', False),
    ('`[a](docs/missing.md)`', False),
]

A_MD = """# A

## The Windows build
### Qt's fixes for the browser
## The cache: static Qts and Debian trees
## Full screen on a 1920 × 1080 board
## Levels
## Levels
## **`Memory`** check
## Установка
## number_race files

```sh
# Inside a fence
```
"""


def self_test():
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs', 'images'))
        with open(os.path.join(root, 'docs', 'a.md'), 'w', encoding='utf-8') as f:
            f.write(A_MD)
        open(os.path.join(root, 'docs', 'images', 'p.png'), 'wb').close()
        page = os.path.join(root, 'README.md')
        for link, broken in CASES:
            with open(page, 'w', encoding='utf-8') as f:
                f.write(f'# Top\n\n## Getting it\n\nSee {link} here.\n')
            found = broken_links(page)
            if bool(found) != broken:
                failures += 1
                print(f'{link}: expected {"broken" if broken else "fine"}, found {found or "fine"}',
                      file=sys.stderr)
    return failures


def main():
    if sys.argv[1:] == ['--self-test']:
        failures = self_test()
        print(f'{len(CASES) - failures} of {len(CASES)} cases judged right')
        return 1 if failures else 0
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = check(sys.argv[1])
    checked = pages(sys.argv[1])
    print(f'{len(checked)} pages, {len(faults)} broken link(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
