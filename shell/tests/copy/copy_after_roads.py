#!/usr/bin/env python3
"""Each module's road script run on an embedded database of its own, the
file then copied to a fresh PostgreSQL database with `k8shell copy-db`:
every table's row count and the sums of its number columns equal on both
sides, and the road's queries (road_queries.k8s) answer alike on the file
and on the server.

    copy_after_roads.py <k8shell> <source folder> [postgresql://…] [--shard i/n]
        (the test server, K8_TEST_POSTGRES_URL when not given; a database per road is made and dropped; with
        --shard, only every n-th road from the i-th, so that the roads spread over several tests)
"""
import concurrent.futures
import difflib
import glob
import os
import re
import shlex
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from decimal import Decimal

NUMBER_TYPES = re.compile(r'CURRENCY|DECIMAL|NUMERIC|MONEY|REAL|FLOAT|DOUBLE|NUMBER', re.I)


def run(args, cwd, timeout=600):
    r = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=timeout, stdin=subprocess.DEVNULL)
    if r.returncode != 0:
        raise AssertionError('%s failed (%d):\n%s%s' % (' '.join(args), r.returncode, r.stdout[-4000:], r.stderr[-4000:]))
    return r.stdout


def server_value(url, sql):
    out = subprocess.run(['psql', '-X', '-At', '-v', 'ON_ERROR_STOP=1', url, '-c', sql], capture_output=True, text=True,
                         timeout=120)
    if out.returncode != 0:
        raise AssertionError('psql: ' + sql + '\n' + out.stderr)
    return out.stdout.strip()


def server_rows(url, sql):
    out = subprocess.run(['psql', '-X', '-At', '-F', '\t', '-v', 'ON_ERROR_STOP=1', url, '-c', sql], capture_output=True,
                         text=True, timeout=300)
    if out.returncode != 0:
        raise AssertionError('psql: ' + sql[:300] + '\n' + out.stderr)
    return [line.split('\t') for line in out.stdout.splitlines()]


def sections(path):
    """The query sections of road_queries.k8s, by road."""
    found, name = {}, None
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.startswith('## '):
                name = line[3:].strip()
                found[name] = ''
            elif name:
                found[name] += line
    return found


def one_road(k8shell, source, server, road, queries, work):
    """The road on a file of its own, the file copied to a fresh server
    database; what differs, or None."""
    stem = os.path.splitext(os.path.basename(road))[0]
    db = os.path.join(work, stem + '.db')
    name = 'k8c_%d_%s' % (os.getpid(), stem)
    base, _, query = server.partition('?')
    url = base.rsplit('/', 1)[0] + '/' + name + ('?' + query if query else '')
    subprocess.run(['psql', '-X', '-q', server, '-c', 'CREATE DATABASE %s TEMPLATE template0 ENCODING \'UTF8\'' % name],
                   check=True, capture_output=True, timeout=120)
    try:
        with open(road, encoding='utf-8') as f:
            first = f.readline()
        args = shlex.split(first[len('# k8shell-args: '):]) if first.startswith('# k8shell-args: ') else []
        run([k8shell, '-d', db] + args + ['--script', road], source)
        run([k8shell, 'copy-db', db, url], source)
        # Every table: its rows and its number columns' sums, on both sides, in one query each.
        file = sqlite3.connect(db)
        tables = [r[0] for r in file.execute("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'")]
        mine, parts = [], []
        for table in tables:
            columns = [c[1] for c in file.execute('pragma table_info("%s")' % table) if NUMBER_TYPES.search(c[2] or '')]
            mine.append([table, str(file.execute('select count(*) from "%s"' % table).fetchone()[0])] +
                        [str(v) for v in file.execute('select %s from "%s"' % (
                            ', '.join('sum("%s")' % c for c in columns) or 'sum(0) + 0', table)).fetchone()])
            parts.append("select '%s' || chr(9) || count(*)::text%s from \"%s\"" % (
                table, ''.join(" || chr(9) || coalesce(sum(\"%s\")::text, '')" % c.lower() for c in columns) or
                " || chr(9) || coalesce(sum(0)::text, '')", table.lower()))
        file.close()
        theirs = {}
        for r in server_rows(url, ' union all '.join(parts)):
            theirs[r[0]] = r
        rows = sums = 0
        for m in mine:
            t = theirs.get(m[0])
            if t is None or m[1] != t[1]:
                return '%s 表 %s：文件中 %s 行，服务器上 %s 行' % (stem, m[0], m[1], t[1] if t else '无')
            rows += int(m[1])
            for a, b in zip(m[2:], t[2:]):
                if a == 'None':
                    if b != '':
                        return '%s 表 %s：合计不同（文件中为空，服务器上 %s）' % (stem, m[0], b)
                    continue
                if abs(Decimal(a) - Decimal(b or '0')) >= Decimal('0.00005'):
                    return '%s 表 %s：合计不同（文件中 %s，服务器上 %s）' % (stem, m[0], a, b)
                sums += 1
        said = '%s：%d 个表、%d 行、%d 个数值列的合计相同' % (stem, len(tables), rows, sums)
        # The road's queries answer alike on the file and on the server.
        if stem in queries:
            script = os.path.join(work, stem + '.queries.k8s')
            with open(script, 'w', encoding='utf-8') as f:
                f.write(queries[stem])
            answers = []
            for where in (db, url):
                out = run([k8shell, '-d', where, '--script', script], source)
                answers.append([line for line in out.splitlines() if where not in line and script not in line])
            if answers[0] != answers[1]:
                diff = '\n'.join(difflib.unified_diff(answers[0], answers[1], 'file', 'server', lineterm='', n=2))
                return '%s 的查询在服务器上回答不同：\n%s' % (stem, diff[:6000])
            said += '，查询回答相同（%d 行）' % len(answers[0])
        print(said, flush=True)
        return None
    except Exception as e:  # noqa: BLE001 - every failure of a road is told with its name
        return '%s：%s' % (stem, e)
    finally:
        subprocess.run(['psql', '-X', '-q', server, '-c', 'DROP DATABASE IF EXISTS %s WITH (FORCE)' % name],
                       capture_output=True, timeout=120)


def main():
    args = sys.argv[1:]
    shard, count = 0, 1
    if '--shard' in args:
        at = args.index('--shard')
        shard, count = (int(v) for v in args[at + 1].split('/'))
        del args[at:at + 2]
    k8shell, source = args[0], args[1]
    server = args[2] if len(args) > 2 else os.environ.get('K8_TEST_POSTGRES_URL', '')
    if not server:
        print('没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）。')
        sys.exit(1 if os.environ.get('CI') in ('true', '1') else 77)
    roads = sorted(glob.glob(os.path.join(source, 'shell', 'scripts', 'road_*.k8s')))
    assert roads, 'no road scripts'
    roads = roads[shard::count]
    queries = sections(os.path.join(source, 'shell', 'tests', 'copy', 'road_queries.k8s'))
    work = tempfile.mkdtemp(prefix='k8-copy-')
    try:
        with concurrent.futures.ThreadPoolExecutor(3) as pool:
            problems = [p for p in pool.map(lambda r: one_road(k8shell, source, server, r, queries, work), roads) if p]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print('失败：' + p)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
