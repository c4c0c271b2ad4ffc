#!/usr/bin/env python3
"""The browser console on a PostgreSQL database: `setup all` (making the
administrator) through the shell, then two `k8shell serve` processes on the
same server database; a wrong password is refused in the system's words, a
person logs in at each and opens screens that read the server's tables.

    serve_postgres.py <k8shell> <postgresql://…>   (tools/pg-scratch gives a fresh database)
"""
import http.client
import json
import os
import re
import subprocess
import sys
import time

ADMIN_PASSWORD = 'admin-pg-test-1'


def start_console(k8shell, url):
    server = subprocess.Popen([k8shell, 'serve', '-d', url, '--port', '0'], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, stdin=subprocess.DEVNULL)
    said = ''
    while True:
        line = server.stdout.readline()
        if not line:
            raise AssertionError('the console did not start: ' + said)
        said += line
        m = re.search(r'主控台已启动：http://127\.0\.0\.1:(\d+)/', line)
        if m:
            return server, int(m.group(1))


def request(port, path, body=None, token=None):
    c = http.client.HTTPConnection('127.0.0.1', port, timeout=120)
    h = {'Content-Type': 'application/json'}
    if token:
        h['X-K8-Token'] = token
    c.request('POST', path, body=json.dumps(body or {}).encode(), headers=h)
    r = c.getresponse()
    text = r.read()
    c.close()
    return r.status, json.loads(text)


def act(port, token, win, caption):
    s, st = request(port, '/api/state', {}, token)
    assert s == 200, st
    m = re.search(r'data-act="(\d+)"[^>]*>' + re.escape(caption) + '</button>', st['window']['html'])
    assert m, 'no action ' + caption
    s, st = request(port, '/api/event', {'win': win, 'act': int(m.group(1))}, token)
    assert s == 200 and 'error' not in st, st
    return st


def main():
    k8shell, url = sys.argv[1], sys.argv[2]
    env = dict(os.environ, K8_ADMIN_PASSWORD=ADMIN_PASSWORD)
    setup = subprocess.run([k8shell, '-d', url, '-c', 'setup all'], capture_output=True, text=True, timeout=600, env=env,
                           stdin=subprocess.DEVNULL)
    assert setup.returncode == 0 and '已建立系统管理员 admin' in setup.stdout, setup.stdout + setup.stderr
    consoles = [start_console(k8shell, url) for _ in range(2)]
    try:
        ports = [port for _, port in consoles]
        # A wrong password is refused; the right one answers a session.
        s, data = request(ports[0], '/api/login', {'user': 'admin', 'password': 'wrong', 'date': '2025-03-01', 'org': '001'})
        assert s == 401 and data.get('error') == '登录失败：用户名或密码不正确。', data
        tokens = []
        for port in ports:
            s, data = request(port, '/api/login', {'user': 'admin', 'password': ADMIN_PASSWORD, 'date': '2025-03-01',
                                                   'org': '001'})
            assert s == 200 and data['login']['user'] == 'admin', data
            tokens.append(data['token'])
        # Each console opens screens that read the server's database: the
        # supplier list and the economic types (both made by setup all).
        for port, token in zip(ports, tokens):
            for caption in ('经济类型', '最终预算数查询'):
                s, st = request(port, '/api/open', {'caption': caption}, token)
                assert s == 200 and 'error' not in st and st.get('window') and not st.get('dialog'), st
        # The users are kept on the server: a third shell lists them.
        check = subprocess.run([k8shell, 'users', '-d', url, '--user', 'admin', 'list'], capture_output=True, text=True,
                               timeout=120, stdin=subprocess.DEVNULL, env=dict(os.environ, K8_PASSWORD=ADMIN_PASSWORD))
        assert 'admin' in check.stdout, check.stdout + check.stderr
        for port, token in zip(ports, tokens):
            s, data = request(port, '/api/logout', {}, token)
            assert s == 200, data
    finally:
        for server, _ in consoles:
            server.terminate()
            try:
                server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                server.kill()
    print('两个主控台在同一 PostgreSQL 数据库上：登录、打开界面')


if __name__ == '__main__':
    main()
