#!/usr/bin/env python3
"""Two people, one receivables bill, in the browser console: the bill is
saved once through the shell; two people log in to one `k8shell serve`, both
open the stored bill, the first changes it (an audit, or a save), the second
saves or audits it afterwards and is refused with the bill's own words; the
stored bill keeps the first change, the second person's edits stay on the
page.

    serve_two_people.py <k8shell>
"""
import http.client
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

PASSWORDS = {'zhang': 'zhang-pass-2026', 'li': 'li-pass-2026'}

PREPARE = '''setup receivables
login 2026-03-15
maintain 客户
exec 新增
set 代码 01
set 名称 甲公司
exec 保存
close
navigate 应收管理/启用
exec 确定(&N)
exec 关闭(&C)
'''

BILL = '''login 2026-03-15
navigate 单据录入/应收款单
bill set 单据编号 {code}
bill set 应收金额 100
bill lookup 客户ID 01
exec 保存
bill show
expect 状态=浏览
close
'''


def shell(k8shell, db, script, env=None):
    path = db + '.k8s'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(script)
    done = subprocess.run([k8shell, '-d', db, '-s', path], capture_output=True, text=True, timeout=300,
                          stdin=subprocess.DEVNULL, env=dict(os.environ, **(env or {})))
    if done.returncode != 0:
        raise AssertionError('shell script failed:\n' + script + done.stdout + done.stderr)


def start_console(k8shell, db):
    server = subprocess.Popen([k8shell, 'serve', '-d', db, '--port', '0'], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, stdin=subprocess.DEVNULL)
    said = ''
    while True:
        line = server.stdout.readline()
        if not line:
            raise AssertionError('the console did not start: ' + said)
        said += line
        m = re.search(r'http://127\.0\.0\.1:(\d+)/', line)
        if m:
            return server, int(m.group(1))


class Page:
    """One person's browser page: its session's token and the last state."""

    def __init__(self, port, user):
        self.port = port
        self.token = None
        status, data = self.post('login', {'user': user, 'password': PASSWORDS[user], 'date': '2026-03-15',
                                           'org': '001'})
        assert status == 200, data
        self.token = data['token']

    def post(self, op, body=None):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=120)
        h = {'Content-Type': 'application/json'}
        if self.token:
            h['X-K8-Token'] = self.token
        c.request('POST', '/api/' + op, body=json.dumps(body or {}).encode(), headers=h)
        r = c.getresponse()
        text = r.read()
        c.close()
        return r.status, json.loads(text)

    def call(self, op, body=None):
        status, st = self.post(op, body)
        assert status == 200 and 'error' not in st, (op, body, st)
        return st

    def html(self):
        st = self.call('state')
        return st['window']['html'] if st.get('window') else ''

    def act(self, win, caption):
        """Runs an action, answering its questions yes; answers what the
        other boxes it showed said."""
        m = re.search(r'data-act="(\d+)"[^>]*>' + re.escape(caption) + '</button>', self.html())
        assert m, 'no action ' + caption
        st = self.call('event', {'win': win, 'act': int(m.group(1))})
        told = []
        for _ in range(5):
            d = st.get('dialog')
            if not d:
                break
            yes = [b['result'] for b in d['buttons'] if b['result'] == 6]
            if not yes:
                told.append(d['text'])
            result = yes[0] if yes else next((b['result'] for b in d['buttons'] if b.get('default')),
                                             d['buttons'][0]['result'])
            st = self.call('answer', {'dialog': d['id'], 'result': result})
        return told

    def open_bill(self, code):
        """Opens the stored receivables bill of the number: its window."""
        st = self.call('open', {'caption': '单据录入/应收款单'})
        win = st['active']
        assert win, st
        self.act(win, '末张')
        assert code in self.html(), self.html()
        return win

    def set_remark(self, win, remark):
        self.act(win, '修改')
        m = re.search(r'data-id="(\d+)"[^>]*class="k8-box k8-billview"', self.html())
        assert m, self.html()
        self.call('event', {'win': win, 'ctl': int(m.group(1)), 'ev': 'billset', 'field': 'Remark', 'value': remark})

    def close_all(self):
        for w in self.call('state')['windows']:
            st = self.call('event', {'win': w['id'], 'ev': 'close'})
            if st.get('dialog'):
                self.call('answer', {'dialog': st['dialog']['id'], 'result': 7})


def main():
    k8shell = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix='k8-two-people-')
    server = None
    try:
        db = os.path.join(work, 'k8.db')
        shell(k8shell, db, PREPARE)
        for user in ('zhang', 'li'):
            # Two administrators: the rights are not what is tried here.
            env = {'K8_NEW_PASSWORD': PASSWORDS[user], 'K8_PASSWORD': PASSWORDS['zhang']}
            args = [k8shell, 'users', '-d', db] + (['--user', 'zhang'] if user == 'li' else []) + ['add', user, '--admin']
            done = subprocess.run(args, capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL,
                                  env=dict(os.environ, **env))
            assert done.returncode == 0, done.stdout + done.stderr
        cases = [
            # name, the first person's change, the second's action, the refusal, what the stored bill keeps
            ('audit/save', lambda page, win: page.act(win, '审核'), '保存',
             '单据“{code}”已被其他用户修改，不能保存；请把修改记下，重新打开单据后再改。', (1, '')),
            ('save/audit', lambda page, win: (page.set_remark(win, '甲改的'), page.act(win, '保存')), '审核',
             '单据“{code}”已被其他用户修改，不能审核；请重新打开单据后再操作。', (0, '甲改的')),
        ]
        failures = []
        server, port = start_console(k8shell, db)
        a, b = Page(port, 'zhang'), Page(port, 'li')
        for i, (name, first, second, refusal, stored) in enumerate(cases):
            code = 'YS-%d' % (i + 1)
            # The bill is saved meanwhile by a shell on the same database.
            shell(k8shell, db, BILL.format(code=code))
            a_win, b_win = a.open_bill(code), b.open_bill(code)
            if second == '保存':
                b.set_remark(b_win, '乙改的')
            first(a, a_win)
            told = b.act(b_win, second)
            expected = [refusal.format(code=code)]
            if told != expected:
                failures.append('%s: told %r, expected %r' % (name, told, expected))
            with sqlite3.connect(db) as con:
                row = con.execute('select IsAudit, coalesce(Remark, \'\') from YS_ReceAcco1 where BillCode = ?',
                                  (code,)).fetchone()
            if row != stored:
                failures.append('%s: the stored bill is %r, expected %r' % (name, row, stored))
            if second == '保存' and '乙改的' not in b.html():
                failures.append('%s: the second person\'s edits are gone from the page' % name)
            a.close_all()
            b.close_all()
        for f in failures:
            print('FAILED', f)
        return 1 if failures else 0
    finally:
        if server:
            server.terminate()
            server.wait(timeout=60)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
