#!/usr/bin/python3
"""The browser console in Debian's Chromium, against a server this test starts.

Usage: test_console.py <k8shell>

A fresh database gets "setup all"; "k8shell serve" then listens on a free
loopback port and Chromium (headless) works the screens as a person does:
a budget bill typed and saved and seen again, a value the bill refuses, the
question a window asks on closing, a fixed query filled and downloaded as a
workbook, an asset card and a payroll screen. Two people log in as two
users in two browsers: while one has a question open, the other opens and
saves a bill, and each sees only its own windows. Requests a page of
another site, another session or a forger would send are refused with
nothing changed.
"""
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

K8SHELL = None
SERVER = None
PORT = 0
WORK = None
ADMIN_PASSWORD = 'admin-browser-test-1'
LI_PASSWORD = 'li-browser-test-22'


def setUpModule():
    global SERVER, PORT, WORK
    WORK = tempfile.mkdtemp(prefix='k8-browser-')
    db = os.path.join(WORK, 'k8.db')
    env = dict(os.environ, K8_ADMIN_PASSWORD=ADMIN_PASSWORD)
    setup = subprocess.run([K8SHELL, '-d', db, '-c', 'setup all'], capture_output=True, text=True, timeout=300,
                           env=env, stdin=subprocess.DEVNULL)
    if setup.returncode != 0 or '已建立系统管理员 admin' not in setup.stdout:
        raise RuntimeError('setup all failed: ' + setup.stdout + setup.stderr)
    add = subprocess.run([K8SHELL, 'users', '-d', db, '--user', 'admin', 'add', 'li'], capture_output=True, text=True,
                         timeout=120, stdin=subprocess.DEVNULL,
                         env=dict(os.environ, K8_PASSWORD=ADMIN_PASSWORD, K8_NEW_PASSWORD=LI_PASSWORD))
    if add.returncode != 0:
        raise RuntimeError('users add failed: ' + add.stdout + add.stderr)
    SERVER = subprocess.Popen([K8SHELL, 'serve', '-d', db, '--port', '0', '--max-upload-mb', '1'],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.time() + 120
    while time.time() < deadline:
        line = SERVER.stdout.readline()
        if not line:
            break
        m = re.search(r'主控台已启动：http://127\.0\.0\.1:(\d+)/', line)
        if m:
            PORT = int(m.group(1))
            return
    raise RuntimeError('the console did not start')


def tearDownModule():
    if SERVER:
        SERVER.terminate()
        try:
            SERVER.wait(timeout=30)
        except subprocess.TimeoutExpired:
            SERVER.kill()
    shutil.rmtree(WORK, ignore_errors=True)


# ---- plain requests --------------------------------------------------------------

def request(method, path, body=None, headers=None, raw=None):
    c = http.client.HTTPConnection('127.0.0.1', PORT, timeout=60)
    h = {'Content-Type': 'application/json'}
    h.update(headers or {})
    data = raw if raw is not None else (json.dumps(body or {}).encode() if method == 'POST' else None)
    c.request(method, path, body=data, headers=h)
    r = c.getresponse()
    text = r.read()
    c.close()
    try:
        return r.status, json.loads(text)
    except ValueError:
        return r.status, text


def api_login(user='admin', password=ADMIN_PASSWORD):
    status, data = request('POST', '/api/login', {'user': user, 'password': password, 'date': '2025-03-01', 'org': '001'})
    assert status == 200, data
    return data['token']


def call(token, op, body=None, headers=None):
    h = {'X-K8-Token': token}
    h.update(headers or {})
    return request('POST', '/api/' + op, body, h)


# ---- the browser ------------------------------------------------------------------

class Browser:
    def __init__(self, downloads):
        o = webdriver.ChromeOptions()
        o.binary_location = '/usr/bin/chromium'
        for a in ['--headless=new', '--disable-dev-shm-usage', '--window-size=1400,900', '--lang=zh-CN']:
            o.add_argument(a)
        if os.geteuid() == 0:
            o.add_argument('--no-sandbox')
        o.add_experimental_option('prefs', {'download.default_directory': downloads,
                                            'download.prompt_for_download': False})
        self.d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=o)
        self.d.implicitly_wait(2)

    def quit(self):
        self.d.quit()

    def idle(self):
        for _ in range(600):
            if self.d.execute_script("return document.getElementById('busy').hidden"):
                return
            time.sleep(0.05)
        raise AssertionError('the console stayed busy')

    def login(self, user='admin', password=ADMIN_PASSWORD, date='2025-03-01', reload=True):
        # Without reload: on the page as the last logout left it.
        if reload:
            self.d.get('http://127.0.0.1:%d/' % PORT)
        self.d.find_element(By.ID, 'loginUser').clear()
        self.d.find_element(By.ID, 'loginUser').send_keys(user)
        self.d.find_element(By.ID, 'loginPassword').send_keys(password)
        self.d.execute_script("document.getElementById('loginDate').value = arguments[0]", date)
        self.d.find_element(By.ID, 'loginButton').click()
        # A login takes seconds on a loaded machine: the menu is waited for.
        WebDriverWait(self.d, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#menu details'))
        self.idle()

    def open_caption(self, caption):
        t = self.d.find_element(By.ID, 'openText')
        t.clear()
        t.send_keys(caption + Keys.ENTER)
        time.sleep(0.2)
        self.idle()

    def open_menu(self, caption):
        for b in self.d.find_elements(By.CSS_SELECTOR, '#menu button[data-entry]'):
            if b.get_attribute('textContent') == caption:
                self.d.execute_script("arguments[0].closest('details').open = true", b)
                b.click()
                time.sleep(0.2)
                self.idle()
                return
        raise AssertionError('no menu entry ' + caption)

    def act(self, caption, root='window'):
        for b in self.d.find_elements(By.CSS_SELECTOR, '#%s [data-act], #%s button[data-ev=click]' % (root, root)):
            if b.text.strip() == caption:
                b.click()
                time.sleep(0.1)
                self.idle()
                return
        raise AssertionError('no action ' + caption)

    def grid(self, root='window'):
        g = self.d.find_element(By.CSS_SELECTOR, '#%s .k8-grid' % root)
        return [[td.text for td in tr.find_elements(By.TAG_NAME, 'td')]
                for tr in g.find_elements(By.CSS_SELECTOR, '.k8-gb tr')]

    def type_cell(self, col, row, text):
        css = '#window .k8-grid .k8-gb tr[data-r="%d"] td[data-c="%d"]' % (row, col)
        td = self.d.find_element(By.CSS_SELECTOR, css)
        self.d.execute_script('arguments[0].scrollIntoView({block: "center", inline: "center"})', td)
        td.click()
        self.idle()
        ActionChains(self.d).double_click(self.d.find_element(By.CSS_SELECTOR, css)).perform()
        editor = self.d.find_element(By.CSS_SELECTOR, '#window .k8-grid input.k8-celledit')
        editor.send_keys(Keys.CONTROL + 'a')
        editor.send_keys(text + Keys.ENTER)
        time.sleep(0.1)
        self.idle()

    def error(self):
        e = self.d.find_element(By.ID, 'error')
        return e.text if e.is_displayed() else ''

    def dialog(self):
        box = self.d.find_element(By.ID, 'dialog')
        if not box.is_displayed():
            return None
        return {'text': self.d.find_element(By.ID, 'dialogText').text,
                'buttons': [b.text for b in self.d.find_elements(By.CSS_SELECTOR, '#dialogButtons button')]}

    def press(self, caption):
        for b in self.d.find_elements(By.CSS_SELECTOR, '#dialogButtons button'):
            if b.text == caption:
                b.click()
                time.sleep(0.1)
                self.idle()
                return
        raise AssertionError('no dialog button ' + caption)

    def tabs(self):
        return [t.text.rstrip('×').strip() for t in self.d.find_elements(By.CSS_SELECTOR, '#tabs .k8-wtab')]

    def close_tab(self, caption):
        for t in self.d.find_elements(By.CSS_SELECTOR, '#tabs .k8-wtab'):
            if t.text.rstrip('×').strip() == caption:
                t.find_element(By.CSS_SELECTOR, '[data-close]').click()
                time.sleep(0.1)
                self.idle()
                return
        raise AssertionError('no window ' + caption)


SUBJECT, CLASS, TOTAL = 2, 6, 8   # the budget bill's columns: subject code, expenditure class code, total


class ConsoleInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix='k8-downloads-')
        cls.b = Browser(cls.downloads)
        cls.b.login()

    @classmethod
    def tearDownClass(cls):
        cls.b.quit()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def new_budget_bill(self):
        b = self.b
        b.open_caption('基本支出预算')
        self.assertEqual(b.error(), '')
        b.act('新增')
        b.act('增行')

    def test_1_budget_bill_two_rows_saved_then_seen_again(self):
        b = self.b
        self.new_budget_bill()
        b.type_cell(SUBJECT, 1, '20101')
        b.type_cell(CLASS, 1, '301')
        b.type_cell(TOTAL, 1, '100')
        b.act('增行')
        b.type_cell(SUBJECT, 2, '20102')
        b.type_cell(CLASS, 2, '302')
        b.type_cell(TOTAL, 2, '2000.5')
        self.assertEqual(b.error(), '')
        self.assertIsNone(b.dialog())
        rows = b.grid()
        self.assertEqual([r[SUBJECT:SUBJECT + 2] for r in rows], [['20101', '人大事务'], ['20102', '政协事务']])
        b.act('保存')
        self.assertEqual(b.error(), '')
        self.assertIsNone(b.dialog())
        b.close_tab('基本支出预算')
        self.assertNotIn('基本支出预算', b.tabs())
        # Opened again: the last bill holds both rows as saved.
        b.open_caption('基本支出预算')
        b.act('末张')
        rows = b.grid()
        self.assertEqual([(r[SUBJECT], r[SUBJECT + 1], r[CLASS + 1], r[TOTAL]) for r in rows],
                         [('20101', '人大事务', '工资福利支出', '100.00'), ('20102', '政协事务', '商品和服务支出', '2,000.50')])
        b.close_tab('基本支出预算')

    def test_2_refused_value_shows_the_message_and_keeps_the_old_one(self):
        b = self.b
        self.new_budget_bill()
        b.type_cell(TOTAL, 1, '300')
        b.type_cell(TOTAL, 1, '三百')
        box = b.dialog()
        self.assertIsNotNone(box)
        self.assertIn('不是有效的浮点数值', box['text'])
        b.press('确定')
        self.assertIsNone(b.dialog())
        self.assertEqual(b.grid()[0][TOTAL], '300.00')

    def test_3_closing_an_unsaved_bill_asks_and_the_answer_counts(self):
        b = self.b
        # The unsaved bill of the test before (or a new one) asks on closing.
        if '基本支出预算' not in b.tabs():
            self.new_budget_bill()
            b.type_cell(TOTAL, 1, '300')
        b.close_tab('基本支出预算')
        box = b.dialog()
        self.assertIsNotNone(box, 'no question on closing an unsaved bill')
        self.assertIn('取消', box['buttons'])
        b.press('取消')
        self.assertIn('基本支出预算', b.tabs())
        b.close_tab('基本支出预算')
        self.assertIsNotNone(b.dialog())
        b.press('否')
        self.assertIsNone(b.dialog())
        self.assertNotIn('基本支出预算', b.tabs())

    def test_4_fixed_query_filled_and_downloaded_as_workbook(self):
        b = self.b
        b.open_menu('最终预算数查询')
        # The query's conditions come first, in a modal window.
        self.assertTrue(b.d.find_element(By.ID, 'modal').is_displayed())
        year = b.d.find_element(By.CSS_SELECTOR, '#modalBody [data-name=SpinEditYear] input')
        self.assertEqual(year.get_attribute('value'), '2025')
        b.act('确定(O)', 'modalBody')
        self.assertFalse(b.d.find_element(By.ID, 'modal').is_displayed())
        rows = b.grid()
        self.assertIn('人大事务', [r[4] for r in rows])
        self.assertIn('2,000.50', [c for r in rows for c in r])
        b.act('导出Excel')
        name = b.d.find_element(By.ID, 'dialogTextInput')
        name.clear()
        name.send_keys('最终预算数.xlsx')
        b.press('保存')
        path = os.path.join(self.downloads, '最终预算数.xlsx')
        for _ in range(100):
            if os.path.exists(path):
                break
            time.sleep(0.1)
        self.assertTrue(os.path.exists(path), os.listdir(self.downloads))
        with zipfile.ZipFile(path) as book:
            text = ''.join(book.read(n).decode('utf-8') for n in book.namelist() if n.endswith('.xml'))
        self.assertIn('人大事务', text)
        self.assertIn('政协事务', text)
        self.assertIn('2000.5', text)
        b.close_tab(b.tabs()[-1])

    def test_5_asset_card_and_payroll_screens_open(self):
        b = self.b
        for caption in ('卡片建立', '工资类别', '工资税率'):
            with self.subTest(caption=caption):
                before = len(b.tabs())
                b.open_menu(caption)
                self.assertEqual(b.error(), '')
                if b.dialog():
                    # a screen that tells something on opening: read, then OK
                    b.press(b.dialog()['buttons'][0])
                window = b.d.find_element(By.ID, 'window')
                self.assertTrue(len(b.tabs()) > before or b.d.find_element(By.ID, 'modal').is_displayed())
                self.assertTrue(window.find_elements(By.CSS_SELECTOR, '[data-kind]'))
                self.assertFalse(window.find_elements(By.CSS_SELECTOR, '.k8-unknown'))
                if b.d.find_element(By.ID, 'modal').is_displayed():
                    b.d.find_element(By.ID, 'modalClose').click()
                    b.idle()
                for t in b.tabs()[before:]:
                    b.close_tab(t)
                    if b.dialog():
                        b.press('否' if '否' in b.dialog()['buttons'] else b.dialog()['buttons'][-1])


    def test_6_import_reads_the_uploaded_file(self):
        b = self.b
        b.open_menu('授权明细导入')
        box = b.dialog()
        self.assertIsNotNone(box, 'the import asks for a file')
        chooser = b.d.find_element(By.CSS_SELECTOR, '#dialogInput input[type=file]')
        self.assertEqual(chooser.get_attribute('accept'), '.xls')
        # Another window's events wait until the chooser is answered.
        s, data = request('POST', '/api/open', {'caption': '预算录入'},
                          {'X-K8-Token': b.d.execute_script('return K8.token')})
        self.assertEqual(s, 409)
        self.assertIn('请先回答对话框', data['error'])
        # Not a file of the layout the import reads: the screen says so,
        # which it can only after reading what was uploaded.
        path = os.path.join(self.downloads, '授权明细.xls')
        with open(path, 'wb') as f:
            f.write(b'not a workbook')
        chooser.send_keys(path)
        b.press('上传')
        box = b.dialog()
        self.assertIsNotNone(box)
        self.assertEqual(box['text'], '格式不对!')
        b.press('确定')
        self.assertIsNone(b.dialog())

    def test_7_not_found_points_to_the_page_and_a_new_login_starts_clean(self):
        b = self.b
        b.open_caption('没有这个标题')
        # The page's own ways, not the shell's commands.
        self.assertIn('按标题打开', b.error())
        self.assertIn('导航树', b.error())
        for word in ('menu ', 'classes', 'billmodels'):
            self.assertNotIn(word, b.error())
        b.open_caption('基本支出预算')
        b.d.find_element(By.ID, 'openText').send_keys('上一位的文字')
        b.d.find_element(By.ID, 'logoutButton').click()
        time.sleep(0.2)
        b.idle()
        b.login('li', LI_PASSWORD, '2025-06-30', reload=False)
        # Nothing of the last person's session is on the page.
        self.assertEqual(b.d.find_element(By.ID, 'openText').get_attribute('value'), '')
        self.assertEqual(b.error(), '')
        self.assertEqual(b.tabs(), [])
        self.assertIn('li', b.d.find_element(By.ID, 'loginInfo').text)
        b.d.find_element(By.ID, 'logoutButton').click()
        time.sleep(0.2)
        b.idle()
        b.login(reload=False)


class TwoPeopleInTwoBrowsers(unittest.TestCase):
    """Two users at once: one holds a question open while the other saves."""

    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix='k8-downloads-')
        self.a = Browser(self.downloads)
        self.b = Browser(self.downloads)

    def tearDown(self):
        self.a.quit()
        self.b.quit()
        shutil.rmtree(self.downloads, ignore_errors=True)

    def test_a_question_in_one_session_never_holds_or_reaches_the_other(self):
        a, b = self.a, self.b
        a.login('admin', ADMIN_PASSWORD, '2025-03-01')
        b.login('li', LI_PASSWORD, '2025-06-30')
        self.assertIn('li', b.d.find_element(By.ID, 'loginInfo').text)
        # The first person leaves an unsaved bill's question open.
        a.open_caption('基本支出预算')
        a.act('新增')
        a.act('增行')
        a.type_cell(TOTAL, 1, '77')
        a.close_tab('基本支出预算')
        self.assertIsNotNone(a.dialog())
        # Meanwhile the second opens a bill, types it and saves it.
        b.open_caption('基本支出预算')
        b.act('新增')
        b.act('增行')
        b.type_cell(SUBJECT, 1, '20101')
        b.type_cell(CLASS, 1, '301')
        b.type_cell(TOTAL, 1, '4321')
        b.act('保存')
        self.assertEqual(b.error(), '')
        self.assertIsNone(b.dialog())
        self.assertEqual(b.tabs(), ['基本支出预算'])
        self.assertEqual(b.grid()[0][TOTAL], '4,321.00')
        # The first person's page still shows its own question and window only.
        self.assertIsNotNone(a.dialog())
        self.assertEqual(a.tabs(), ['基本支出预算'])
        self.assertEqual(a.grid()[0][TOTAL], '77.00')
        a.press('否')
        self.assertIsNone(a.dialog())
        self.assertEqual(a.tabs(), [])
        self.assertEqual(b.tabs(), ['基本支出预算'])
        b.close_tab('基本支出预算')


class RequestsRefused(unittest.TestCase):
    """What another site, another session or a forger sends gets nothing."""

    def setUp(self):
        self.token = api_login()
        status, state = call(self.token, 'open', {'caption': '预算录入'})
        self.assertEqual(status, 200, state)
        self.win = state['active']
        self.assertTrue(self.win)
        self.before = state['window']['html']

    def tearDown(self):
        call(self.token, 'logout')

    def unchanged(self):
        status, state = call(self.token, 'state')
        self.assertEqual(status, 200)
        self.assertEqual(state['active'], self.win)
        self.assertEqual(state['window']['html'], self.before)

    def test_tokens(self):
        for name, headers, status, words in (
                ('missing', {'X-K8-Token': ''}, 401, '没有会话令牌'),
                ('forged', {'X-K8-Token': 'f' * 64}, 401, '会话不存在'),
                ('a piece of the real one', {'X-K8-Token': self.token[:32]}, 401, '会话不存在')):
            with self.subTest(name):
                s, data = request('POST', '/api/event', {'win': self.win, 'ev': 'close'}, headers)
                self.assertEqual(s, status)
                self.assertIn(words, data['error'])
        self.unchanged()

    def test_another_sessions_window(self):
        other = api_login()
        try:
            s, data = call(other, 'event', {'win': self.win, 'ev': 'close'})
            self.assertEqual(s, 403)
            self.assertIn('不属于本会话', data['error'])
            s, data = call(other, 'rows', {'win': self.win, 'ctl': 1, 'top': 0})
            self.assertEqual(s, 403)
            s, state = call(other, 'state')
            self.assertEqual(state['windows'], [])
        finally:
            call(other, 'logout')
        self.unchanged()

    def test_uploads(self):
        for name, file_name, size, status, words in (
                ('a path in the name', '../../etc/passwd', 10, 400, '含有路径'),
                ('a Windows path', 'C:\\temp\\a.xlsx', 10, 400, '含有路径'),
                ('too large', 'a.xlsx', (1 << 20) + 1, 413, '超过 1 MB'),
                ('no chooser waits', 'a.xlsx', 10, 409, '没有等待选择文件')):
            with self.subTest(name):
                from urllib.parse import quote
                s, data = request('POST', '/api/upload?name=' + quote(file_name), raw=b'x' * size,
                                  headers={'X-K8-Token': self.token, 'Content-Type': 'application/octet-stream'})
                self.assertEqual(s, status, data)
                self.assertIn(words, data['error'])
        self.unchanged()

    def test_other_origins(self):
        for name, headers in (('another site', {'Origin': 'http://evil.example'}),
                              ('another port', {'Origin': 'http://127.0.0.1:1'}),
                              ('another host name', {'Host': 'evil.example:%d' % PORT}),
                              ('a cross-site fetch', {'Sec-Fetch-Site': 'cross-site'})):
            with self.subTest(name):
                s, data = call(self.token, 'event', {'win': self.win, 'ev': 'close'}, headers)
                self.assertEqual(s, 403)
                self.assertIn('拒绝', data['error'])
        # The page's own origin passes.
        s, _ = call(self.token, 'state', None, {'Origin': 'http://127.0.0.1:%d' % PORT})
        self.assertEqual(s, 200)
        self.unchanged()

    def test_large_body_and_bad_json(self):
        s, data = call(self.token, 'event', {'win': self.win, 'ev': 'set', 'value': 'x' * (1 << 20)})
        self.assertEqual(s, 413)
        self.assertIn('过大', data['error'])
        s, data = request('POST', '/api/event', raw=b'{not json', headers={'X-K8-Token': self.token})
        self.assertEqual(s, 400)
        self.assertIn('不是 JSON', data['error'])
        self.unchanged()


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit('用法：test_console.py <k8shell>')
    K8SHELL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
