#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the functions of C++ sources that are longer than a screen.

Usage: long_functions.py [--max N] DIR...

A function's length runs from the first line of its signature to the line of its closing
brace. Lambdas and local classes count as part of the function that holds them; a lambda
given to a variable at namespace scope is not a function of its own. Exits 1 and lists each
function longer than N lines (80 by default) as FILE:LINE: NAME (LENGTH lines).
"""
import os
import re
import sys

SCOPE_WORDS = re.compile(r'\b(namespace|class|struct|union|enum)\b|^\s*extern\s*"')
OPERATOR_EQ = re.compile(r'operator\s*[=!<>+\-*/%^&|]*=|operator\s*\(\s*\)')
NAME = re.compile(r'([~\w:]+(?:operator\s*\S+?)?)\s*(?:<[^()]*>)?\s*\(')


def strip(text):
    """The text with comments, strings and character literals blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (j - i - 1) + (c if j < n else ''))
            i = j + 1
        elif c == '#' and (i == 0 or text[i - 1] == '\n'):
            j = i
            while True:  # a preprocessor line, with its continuations
                k = text.find('\n', j)
                k = n if k < 0 else k
                if k > 0 and text[k - 1] == '\\':
                    j = k + 1
                    continue
                break
            out.append(re.sub(r'[^\n]', ' ', text[i:k]))
            i = k
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def outside_brackets(head):
    """head with the contents of () and <> removed (so '=' in them does not count)."""
    depth, out = 0, []
    for ch in head:
        if ch in '(':
            depth += 1
        elif ch == ')':
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def functions(text):
    """(name, first line, last line) of each function defined at namespace or class scope."""
    code = strip(text)
    stack = []  # 'scope', 'init', 'fn', 'inner', 'member'
    head_start = 0
    fn_start = fn_name = None
    found = []
    line_at = [0] * (len(code) + 1)
    line = 1
    for i, ch in enumerate(code):
        line_at[i] = line
        if ch == '\n':
            line += 1
    for i, ch in enumerate(code):
        in_fn = any(k == 'fn' for k in stack)
        if ch == '{':
            if in_fn:
                stack.append('inner')
                continue
            head = code[head_start:i]
            flat = ' '.join(head.split())
            if SCOPE_WORDS.search(flat) and ')' not in flat.split('{')[-1][-2:]:
                kind = 'scope' if not re.search(r'\)\s*(const|noexcept|override|final|\s)*$', flat) else 'fn'
                if re.search(r'\b(namespace|class|struct|union|enum)\b', flat) and not re.search(r'\)\s*[\w\s:&*<>,]*$', flat):
                    kind = 'scope'
            else:
                body = outside_brackets(OPERATOR_EQ.sub('operator', flat))
                if '=' in body or ')' not in flat:
                    kind = 'init'
                elif re.search(r'\)\s*:[^:]', flat) and re.search(r'\w\s*$', flat) and not re.search(
                        r'\)\s*(const|noexcept|override|final|mutable|\s)*$', flat):
                    kind = 'member'  # a brace initialiser in a constructor's initialiser list
                else:
                    kind = 'fn'
            stack.append(kind)
            if kind == 'fn':
                offset = len(head) - len(head.lstrip())
                fn_start = line_at[head_start + offset]
                m = NAME.search(flat)
                fn_name = m.group(1) if m else flat[:40]
            if kind != 'member':
                head_start = i + 1
        elif ch == '}':
            kind = stack.pop() if stack else 'scope'
            if kind == 'fn':
                found.append((fn_name, fn_start, line_at[i]))
            if kind != 'member' and not in_fn or kind == 'fn':
                head_start = i + 1
        elif ch == ';' and not in_fn:
            head_start = i + 1
        elif ch == ':' and not in_fn:
            # an access label ends what came before it
            prev = code[head_start:i].strip()
            if prev in ('public', 'private', 'protected', 'signals', 'public slots',
                        'private slots', 'protected slots', 'Q_SIGNALS'):
                head_start = i + 1
    return found


def main(argv):
    limit = 80
    if len(argv) > 2 and argv[1] == '--max':
        limit = int(argv[2])
        argv = argv[2:]
    roots = argv[1:] or ['src']
    long_ones = []
    for root in roots:
        for folder, _, names in sorted(os.walk(root)):
            for name in sorted(names):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                for fn, first, last in functions(text):
                    length = last - first + 1
                    if length > limit:
                        long_ones.append((path, first, fn, length))
    for path, first, fn, length in long_ones:
        print(f'{path}:{first}: {fn} ({length} lines)')
    if long_ones:
        print(f'{len(long_ones)} functions longer than {limit} lines', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
