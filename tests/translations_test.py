"""Every translation is whole and up to date with the program's texts.

    translations_test.py LUPDATE SOURCE_LIST TS... -- LUPDATE_OPTION...

Each .ts is copied aside and brought up to date by lupdate from the sources,
as the build's update_translations does: a copy that comes out different
means a text was added, changed or dropped since the .ts was last updated.
Then every message must be translated and finished, and keep what the
program and the design rely on: the source's placeholders (%1, %2), its
leading spaces and its line breaks.
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def up_to_date(lupdate, source_list, options, ts, work):
    copy = os.path.join(work, os.path.basename(ts))
    shutil.copyfile(ts, copy)
    try:
        run = subprocess.run([lupdate, *options, '-silent', '@' + source_list, '-ts', copy],
                             capture_output=True, text=True, timeout=300)
    except subprocess.TimeoutExpired as e:
        return [f'waited 300 s for lupdate on {os.path.basename(ts)}; saw: {e.stderr or "nothing on its stderr"}']
    if run.returncode != 0:
        return [f'lupdate failed ({run.returncode}): {run.stderr}']
    with open(ts, encoding='utf-8') as f:
        before = f.readlines()
    with open(copy, encoding='utf-8') as f:
        after = f.readlines()
    if before == after:
        return []
    diff = ''.join(difflib.unified_diff(before, after, ts, 'as lupdate makes it now'))
    return ['out of date with the sources (cmake --build build --target update_translations):\n' + diff]


def leading_spaces(text):
    return len(text) - len(text.lstrip(' '))


def whole(ts):
    faults = []
    for context in ET.parse(ts).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            text = (translation.text or '') if translation is not None else ''
            where = f'{name}: {source!r}'
            kind = translation.get('type') if translation is not None else 'missing'
            if kind:
                faults.append(f'{where} is {kind}')
            elif not text:
                faults.append(f'{where} has an empty translation')
            elif sorted(re.findall(r'%\d', source)) != sorted(re.findall(r'%\d', text)):
                faults.append(f'{where}: {text!r} has other placeholders')
            elif leading_spaces(source) != leading_spaces(text):
                faults.append(f'{where}: {text!r} starts with {leading_spaces(text)} spaces, '
                              f'not {leading_spaces(source)}')
            elif source.count('\n') != text.count('\n'):
                faults.append(f'{where}: {text!r} has {text.count(chr(10))} line breaks, '
                              f'not {source.count(chr(10))}')
    return faults


def main(argv):
    if '--' not in argv or argv.index('--') < 4:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index('--')
    lupdate, source_list, ts_files, options = argv[1], argv[2], argv[3:split], argv[split + 1:]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for ts in ts_files:
            faults = up_to_date(lupdate, source_list, options, ts, work) + whole(ts)
            for fault in faults:
                print(f'FAIL: {os.path.basename(ts)}: {fault}')
            failed += bool(faults)
    if not failed:
        print(f'{len(ts_files)} translations whole and up to date')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
