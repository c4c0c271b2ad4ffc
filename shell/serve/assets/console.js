// The browser console's page: login, navigation, windows as tabs, modal
// windows and message boxes, and every click and typing sent back to the
// console as an event naming the window and control (the numbers the
// server's renderer put in data-win, data-id and data-act).
'use strict';

const K8 = {
  token: sessionStorage.getItem('k8token') || '',
  chain: Promise.resolve(),
  pending: 0,
  state: null,
  scroll: {},   // grid id -> scrollTop
  dialogId: 0,
};

const $ = (id) => document.getElementById(id);

async function api(op, body) {
  const r = await fetch('/api/' + op, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-K8-Token': K8.token },
    body: JSON.stringify(body || {}),
  });
  let data;
  try { data = await r.json(); } catch (e) { data = { error: '主控台没有回答（' + r.status + '）。' }; }
  if (r.status === 401) { endLocal(data.error); } else if (K8.token) { idleFromNow(data); }
  return { status: r.status, data };
}

// ---- idle end ---------------------------------------------------------------
// The console ends a session idle past its limit. A minute before (or at
// four fifths of a short limit) the page asks whether to go on, naming the
// windows whose unsaved bills would be given up; going on is a request
// like any other, which starts the idle time again.

function idleFromNow(data) {
  if (data && typeof data.idleSeconds === 'number') K8.idleSeconds = data.idleSeconds;
  if (data && Array.isArray(data.unsaved)) K8.unsaved = data.unsaved;
  clearTimeout(K8.idleTimer);
  if (!K8.idleSeconds) return;
  const warnAfter = Math.max(K8.idleSeconds - 60, K8.idleSeconds * 0.8);
  K8.idleTimer = setTimeout(idleWarn, warnAfter * 1000);
}

function idleWarn() {
  if (!K8.token) return;
  const left = Math.round(K8.idleSeconds - Math.max(K8.idleSeconds - 60, K8.idleSeconds * 0.8));
  const unsaved = K8.unsaved || [];
  const text = '已经很久没有操作，会话将在 ' + left + ' 秒后结束' +
    (unsaved.length ? '，窗口' + unsaved.map((c) => '“' + c + '”').join('、') + '中未保存的单据将不会保存' : '') +
    '。\n\n继续工作吗？';
  // Answered too late, the request is told the session ended, and says so.
  if (confirm(text)) queue(async () => { await api('state'); });
}

// Requests go one after another, in the order the person acted.
function queue(fn) {
  K8.pending++;
  $('busy').hidden = false;
  K8.chain = K8.chain.then(fn).catch((e) => showError(String(e))).finally(() => {
    if (--K8.pending === 0) $('busy').hidden = true;
  });
  return K8.chain;
}

function showError(text) {
  const e = $('error');
  e.textContent = text || '';
  e.hidden = !text;
}

// Nothing of a session outlives it on the page: the next login, maybe
// another person's, starts with an empty box, no windows and no messages.
function clearPage() {
  $('openText').value = '';
  showError('');
  for (const id of ['notice', 'downloads']) { $(id).textContent = ''; $(id).hidden = true; }
  for (const id of ['modal', 'dialog']) $(id).hidden = true;
  for (const id of ['tabs', 'menu', 'modalBody', 'dialogText', 'dialogInput', 'dialogButtons', 'loginInfo']) $(id).textContent = '';
  $('window').innerHTML = '<p class="k8-empty">从左侧导航打开一个界面。</p>';
  K8.state = null;
  K8.scroll = {};
  K8.dialogId = 0;
  K8.unsaved = [];
  clearTimeout(K8.idleTimer);
  sessionStorage.removeItem('k8login');
}

function endLocal(message) {
  K8.token = '';
  sessionStorage.removeItem('k8token');
  clearPage();
  $('main').hidden = true;
  $('login').hidden = false;
  const le = $('loginError');
  le.textContent = message || '';
  le.hidden = !message;
  loadUnits();
}

// ---- login ----------------------------------------------------------------

async function loadUnits() {
  const r = await fetch('/api/units');
  const data = await r.json();
  const sel = $('loginOrg');
  sel.innerHTML = '';
  for (const u of data.units || []) {
    const o = document.createElement('option');
    o.value = u.code;
    o.textContent = u.code + ' ' + u.name;
    sel.appendChild(o);
  }
  if (!$('loginDate').value) $('loginDate').value = data.today || '';
}

async function login(ev) {
  ev.preventDefault();
  const r = await fetch('/api/login', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ user: $('loginUser').value, password: $('loginPassword').value,
                           date: $('loginDate').value, org: $('loginOrg').value }),
  });
  $('loginPassword').value = '';
  const data = await r.json();
  if (r.status !== 200) {
    $('loginError').textContent = data.error;
    $('loginError').hidden = false;
    return;
  }
  K8.token = data.token;
  sessionStorage.setItem('k8token', K8.token);
  idleFromNow(data);
  const l = data.login;
  sessionStorage.setItem('k8login', l.date + '，' + l.org + ' ' + l.orgName + (l.user ? '，' + l.user : ''));
  enter();
}

async function enter() {
  $('login').hidden = true;
  $('main').hidden = false;
  $('loginInfo').textContent = sessionStorage.getItem('k8login') || '';
  await queue(async () => {
    const m = await api('menu');
    if (m.status === 200) renderMenu(m.data.modules);
    const s = await api('state');
    if (s.status === 200) show(s.data);
  });
}

function renderMenu(modules) {
  const nav = $('menu');
  nav.innerHTML = '';
  for (const mod of modules) {
    const d = document.createElement('details');
    const sum = document.createElement('summary');
    sum.textContent = mod.title;
    d.appendChild(sum);
    let group = null;
    for (const e of mod.entries) {
      if (e.group && e.group !== group) {
        group = e.group;
        const g = document.createElement('div');
        g.className = 'k8-group';
        g.textContent = group;
        d.appendChild(g);
      }
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = e.caption;
      b.dataset.entry = e.number;
      b.title = mod.title + ' / ' + (e.group ? e.group + ' / ' : '') + e.caption;
      d.appendChild(b);
    }
    nav.appendChild(d);
  }
}

// ---- showing the state ------------------------------------------------------

function keepScroll(root) {
  for (const vp of root.querySelectorAll('.k8-grid .k8-gvp, .k8-paged .k8-lvp')) {
    const g = vp.closest('.k8-grid, .k8-paged');
    K8.scroll[g.dataset.id] = vp.scrollTop;
  }
}

function fillWindow(el, w) {
  keepScroll(el);
  const focused = document.activeElement && el.contains(document.activeElement)
    ? document.activeElement.closest('[data-id]') : null;
  const focusId = focused ? focused.dataset.id : null;
  el.innerHTML = w.html;
  el.dataset.win = w.id;
  for (const g of el.querySelectorAll('.k8-grid, .k8-paged')) setupGrid(g);
  if (focusId) {
    const again = el.querySelector('[data-id="' + focusId + '"]');
    if (again) {
      const target = again.matches('input,select,textarea,button,.k8-grid') ? again : again.querySelector('input,select,textarea');
      if (target) target.focus({ preventScroll: true });
    }
  }
}

function show(st) {
  // A cell being typed into keeps its editor: the state waits until the
  // typing is committed or dropped.
  if (K8.editing) { K8.deferred = st; return; }
  K8.deferred = null;
  K8.state = st;
  showError(st.error || '');
  const n = $('notice');
  n.textContent = (st.notices || []).join('\n');
  n.hidden = !(st.notices && st.notices.length);
  // windows as tabs
  const tabs = $('tabs');
  tabs.innerHTML = '';
  for (const w of st.windows) {
    if (w.modal) continue;
    const t = document.createElement('span');
    t.className = 'k8-wtab' + (w.id === st.active ? ' k8-cur' : '');
    t.dataset.win = w.id;
    t.setAttribute('role', 'tab');
    t.textContent = w.caption || '（无标题）';
    const x = document.createElement('button');
    x.type = 'button';
    x.className = 'k8-x';
    x.title = '关闭';
    x.textContent = '×';
    x.dataset.close = w.id;
    t.appendChild(x);
    tabs.appendChild(t);
  }
  const win = $('window');
  if (st.window) fillWindow(win, st.window);
  else { win.innerHTML = '<p class="k8-empty">从左侧导航打开一个界面。</p>'; win.dataset.win = ''; }
  if (st.modal) {
    $('modal').hidden = false;
    $('modalTitle').textContent = st.modal.caption;
    fillWindow($('modalBody'), st.modal);
  } else {
    $('modal').hidden = true;
    $('modalBody').innerHTML = '';
  }
  showDialog(st.dialog);
  for (const d of st.downloads || []) download(d);
}

function showDialog(d) {
  const box = $('dialog');
  if (!d) { box.hidden = true; K8.dialogId = 0; return; }
  K8.dialogId = d.id;
  box.hidden = false;
  box.querySelector('.k8-msgbox').dataset.type = d.type || d.kind;
  $('dialogTitle').textContent = d.caption || ({ error: '错误', warning: '警告', confirmation: '确认' }[d.type] || '提示');
  $('dialogText').textContent = d.kind === 'box' ? d.text : (d.prompt || '');
  const input = $('dialogInput');
  input.innerHTML = '';
  const buttons = $('dialogButtons');
  buttons.innerHTML = '';
  const button = (caption, fn, isDefault) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = caption;
    b.addEventListener('click', fn);
    buttons.appendChild(b);
    if (isDefault) setTimeout(() => b.focus(), 0);
    return b;
  };
  if (d.kind === 'box') {
    for (const b of d.buttons) {
      const el = button(b.caption, () => answer({ result: b.result }), b.default);
      el.dataset.result = b.result;
    }
  } else if (d.kind === 'input' || d.kind === 'save') {
    const t = document.createElement('input');
    t.type = 'text';
    t.value = d.text || '';
    t.id = 'dialogTextInput';
    input.appendChild(t);
    if (d.kind === 'save') $('dialogText').textContent = '文件名（保存后下载）：';
    button(d.kind === 'save' ? '保存' : '确定', () => answer({ ok: true, text: t.value }), false);
    button('取消', () => answer({ ok: false }), false);
    setTimeout(() => t.focus(), 0);
  } else if (d.kind === 'open') {
    const f = document.createElement('input');
    f.type = 'file';
    const ext = [...(d.filter || '').matchAll(/\*\.(\w+)/g)].map((m) => '.' + m[1]);
    if (ext.length) f.accept = ext.join(',');
    input.appendChild(f);
    button('上传', () => upload(f), true);
    button('取消', () => answer({ ok: false }), false);
  }
}

function answer(body) {
  const id = K8.dialogId;
  $('dialog').hidden = true;
  queue(async () => {
    body.dialog = id;
    const r = await api('answer', body);
    if (r.status === 200) show(r.data);
    else { showError(r.data.error); showDialog(K8.state && K8.state.dialog); }
  });
}

function upload(input) {
  const file = input.files && input.files[0];
  if (!file) { showError('请选择要上传的文件。'); return; }
  $('dialog').hidden = true;
  queue(async () => {
    const r = await fetch('/api/upload?name=' + encodeURIComponent(file.name), {
      method: 'POST', headers: { 'X-K8-Token': K8.token, 'Content-Type': 'application/octet-stream' }, body: file,
    });
    let data;
    try { data = await r.json(); } catch (e) { data = { error: '上传失败（' + r.status + '）。' }; }
    if (r.status === 200) show(data);
    else { showError(data.error); $('dialog').hidden = false; }
  });
}

async function download(d) {
  const r = await fetch('/api/download', {
    method: 'POST', headers: { 'Content-Type': 'application/json', 'X-K8-Token': K8.token },
    body: JSON.stringify({ id: d.id }),
  });
  if (r.status !== 200) { showError('下载“' + d.name + '”失败。'); return; }
  const url = URL.createObjectURL(await r.blob());
  const list = $('downloads');
  list.hidden = false;
  const a = document.createElement('a');
  a.href = url;
  a.download = d.name;
  a.textContent = '下载：' + d.name;
  list.appendChild(a);
  a.click();
}

// ---- events -------------------------------------------------------------------

function winOf(el) {
  const w = el.closest('[data-win]');
  return w ? Number(w.dataset.win) : 0;
}

function send(body) {
  return queue(async () => {
    const r = await api('event', body);
    if (r.status === 200) show(r.data);
    else showError(r.data.error);
  });
}

function controlEvent(el, ev, extra) {
  const c = el.closest('[data-id]');
  if (!c) return;
  send(Object.assign({ win: winOf(c), ctl: Number(c.dataset.id), ev }, extra || {}));
}

function onClick(e) {
  const t = e.target;
  if (t.closest('.k8-popup')) return;
  hidePopups();
  const act = t.closest('[data-act]');
  if (act) { send({ win: winOf(act), act: Number(act.dataset.act) }); return; }
  if (t.closest('.k8-grid')) return;  // grids handle their own mouse
  const evEl = t.closest('[data-ev]');
  if (!evEl) return;
  const ev = evEl.dataset.ev;
  if (ev === 'set') {
    // radio items choose on click; other value controls commit on change
    if (evEl.type === 'radio' && evEl.dataset.item) controlEvent(evEl, 'set', { value: evEl.dataset.item });
    return;
  }
  if (evEl.tagName === 'INPUT' && (evEl.type === 'checkbox' || evEl.type === 'radio')) e.preventDefault();
  if (ev === 'billlookup') { controlEvent(evEl, 'billlookup', { field: evEl.dataset.field }); return; }
  if (ev === 'click' || ev === 'select' || ev === 'check' || ev === 'expand' || ev === 'collapse')
    controlEvent(evEl, ev, evEl.dataset.item !== undefined ? { item: evEl.dataset.item } : {});
}

function onDblClick(e) {
  const t = e.target;
  if (t.closest('.k8-grid')) return;
  const c = t.closest('[data-id]');
  if (c && (c.dataset.kind === 'TreeView' || c.dataset.kind === 'ListView' || c.dataset.kind.endsWith('ListBox')))
    controlEvent(c, 'dblclick');
}

function onChange(e) {
  const t = e.target;
  if (t.dataset.ev === 'billset') { controlEvent(t, 'billset', { field: t.dataset.field, value: t.value }); return; }
  if (t.dataset.ev !== 'set' || t.type === 'radio' || t.closest('.k8-grid')) return;
  controlEvent(t, 'set', { value: t.value });
}

function onKeyDown(e) {
  const t = e.target;
  if (e.key === 'Escape' && !$('dialog').hidden) { e.preventDefault(); return; }
  if (t.tagName === 'INPUT' && (t.dataset.ev === 'set' || t.dataset.ev === 'billset') && e.key === 'Enter' && t.type !== 'file') {
    e.preventDefault();
    t.blur();  // commits as change does
    return;
  }
  if (e.key === 'F4' && t.dataset.ev === 'billset') {
    // F4 in a reference field opens its choice dialog, as the button beside it does.
    const dots = t.parentElement && t.parentElement.querySelector('[data-ev="billlookup"]');
    e.preventDefault();
    if (dots) controlEvent(dots, 'billlookup', { field: dots.dataset.field });
    return;
  }
  if ((e.key === 'F4' || e.key === 'Delete') && !t.closest('.k8-grid')) {
    const c = t.closest('[data-id]');
    if (c) { e.preventDefault(); controlEvent(c, 'key', { key: e.key === 'F4' ? 115 : 46 }); }
  }
}

function onContextMenu(e) {
  const c = e.target.closest('[data-popup]');
  if (!c) return;
  const menu = c.parentElement.querySelector('.k8-popup[data-for="' + c.dataset.id + '"]');
  if (!menu) return;
  e.preventDefault();
  hidePopups();
  const td = e.target.closest('td[data-c]');
  menu.dataset.cell = td ? td.dataset.c + ',' + td.closest('tr').dataset.r : '';
  menu.hidden = false;
  menu.style.left = e.clientX + 'px';
  menu.style.top = e.clientY + 'px';
}

function hidePopups() {
  for (const m of document.querySelectorAll('.k8-popup')) m.hidden = true;
}

function onPopupClick(e) {
  const li = e.target.closest('.k8-popup li[data-item]');
  if (!li) return;
  const menu = li.closest('.k8-popup');
  hidePopups();
  if (li.classList.contains('k8-off')) return;
  const body = { win: winOf(menu), ctl: Number(menu.dataset.for), ev: 'popup', item: li.dataset.item };
  if (menu.dataset.cell) body.cell = menu.dataset.cell;
  send(body);
}

// ---- grids and lists: rows in view only, editing in place -----------------------

// A grid or a long list: the page holds one window of its rows and asks for
// the next as it scrolls; data-rows says how many there are.
function setupGrid(g) {
  const vp = g.querySelector('.k8-gvp, .k8-lvp');
  const rowh = Number(g.dataset.rowh);
  const top = Number(g.dataset.top);
  const kept = K8.scroll[g.dataset.id];
  vp.scrollTop = kept !== undefined ? kept : top * rowh;
  let timer = 0;
  vp.addEventListener('scroll', () => {
    const head = g.querySelector('.k8-gh, .k8-lh');
    if (head) head.scrollLeft = vp.scrollLeft;
    clearTimeout(timer);
    timer = setTimeout(() => loadRows(g), 40);
  });
}

function loadRows(g) {
  const vp = g.querySelector('.k8-gvp, .k8-lvp');
  const rowh = Number(g.dataset.rowh);
  const first = Math.floor(vp.scrollTop / rowh);
  const shownTop = Number(g.dataset.top);
  const body = g.querySelector('.k8-gb, .k8-lb');
  const shown = body.querySelectorAll('tr, li').length;
  const inView = Math.ceil(vp.clientHeight / rowh);
  const total = Number(g.dataset.rows);
  if (first >= shownTop && (first + inView <= shownTop + shown || shownTop + shown >= total)) return;
  const want = Math.max(0, first - 10);
  const win = winOf(g);
  fetch('/api/rows', {
    method: 'POST', headers: { 'Content-Type': 'application/json', 'X-K8-Token': K8.token },
    body: JSON.stringify({ win, ctl: Number(g.dataset.id), top: want }),
  }).then((r) => r.json()).then((d) => {
    if (d.html === undefined) { showError(d.error); return; }
    g.dataset.top = d.top;
    g.dataset.rows = d.rows;
    (body.tagName === 'UL' ? body : body.querySelector('tbody')).innerHTML = d.html;
    body.style.top = (d.top * rowh) + 'px';
  });
}

function cellOf(td) {
  return { col: Number(td.dataset.c), row: Number(td.closest('tr').dataset.r) };
}

K8.drag = null;

function onGridMouseDown(e) {
  const td = e.target.closest('.k8-grid td[data-c]');
  if (!td || e.button !== 0 || td.querySelector('input')) return;
  K8.drag = { td, x: e.clientX, y: e.clientY };
}

function onGridMouseUp(e) {
  const start = K8.drag;
  K8.drag = null;
  const td = e.target.closest('.k8-grid td[data-c]');
  if (!start || !td || td.querySelector('input')) return;
  const g = td.closest('.k8-grid');
  g.focus({ preventScroll: true });
  const from = cellOf(start.td), to = cellOf(td);
  if (start.td !== td && start.td.closest('.k8-grid') === g) {
    controlEvent(g, 'drag', { col: from.col, row: from.row, toCol: to.col, toRow: to.row });
    return;
  }
  // A click on the current cell of a cell a person does not type in (a
  // tick box) is a click too: it ticks and unticks.
  if (Number(g.dataset.col) !== to.col || Number(g.dataset.row) !== to.row || !td.classList.contains('k8-ed'))
    controlEvent(g, 'cellselect', to);
}

function onGridDblClick(e) {
  let td = e.target.closest('.k8-grid td.k8-ed');
  if (td && !td.isConnected) td = null;
  if (td) startEdit(td, null);
  else {
    const g = e.target.closest('.k8-grid');
    if (g) controlEvent(g, 'dblclick');
  }
}

function startEdit(td, firstKey) {
  if (td.querySelector('input')) return;
  const { col, row } = cellOf(td);
  const g = td.closest('.k8-grid');
  const old = td.textContent;
  const input = document.createElement('input');
  input.className = 'k8-celledit';
  input.value = firstKey !== null ? firstKey : old;
  td.textContent = '';
  td.appendChild(input);
  input.focus();
  K8.editing = true;
  let done = false;
  const finish = (commit) => {
    if (done) return;
    done = true;
    K8.editing = false;
    const value = input.value;
    if (!commit || value === old) {
      td.textContent = old;
      if (K8.deferred) show(K8.deferred);
      const again = document.querySelector('.k8-grid[data-id="' + g.dataset.id + '"]');
      if (again) again.focus({ preventScroll: true });
      return;
    }
    K8.deferred = null;
    controlEvent(g, 'cell', { col, row, value });
  };
  input.addEventListener('keydown', (ev) => {
    ev.stopPropagation();
    if (ev.key === 'Enter') { ev.preventDefault(); finish(true); }
    else if (ev.key === 'Escape') { ev.preventDefault(); finish(false); }
  });
  input.addEventListener('blur', () => finish(true));
}

function onGridKey(e) {
  const g = e.target.closest('.k8-grid');
  if (!g || e.target !== g) return;
  const codes = { Enter: 13, F4: 115, Delete: 46, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Tab: 9 };
  const cur = g.querySelector('td.k8-cur');
  if (e.key.length === 1 && !e.ctrlKey && !e.altKey && cur && cur.classList.contains('k8-ed')) {
    e.preventDefault();
    startEdit(cur, e.key);
    return;
  }
  if (e.key === 'F2' && cur && cur.classList.contains('k8-ed')) { e.preventDefault(); startEdit(cur, null); return; }
  const key = codes[e.key];
  if (!key) return;
  e.preventDefault();
  controlEvent(g, 'key', { key, shift: e.shiftKey ? 1 : 0 });
}

// ---- start ------------------------------------------------------------------------

document.addEventListener('DOMContentLoaded', () => {
  $('loginForm').addEventListener('submit', login);
  $('logoutButton').addEventListener('click', () => queue(async () => {
    let r = await api('logout');
    // Unsaved bills are asked about here, before the session ends.
    if (r.status === 409 && r.data.unsaved) {
      if (!confirm(r.data.error + '\n' + r.data.unsaved.join('\n') + '\n\n仍要退出登录吗？')) return;
      r = await api('logout', { discard: true });
    }
    endLocal('');
  }));
  $('menu').addEventListener('click', (e) => {
    const b = e.target.closest('button[data-entry]');
    if (!b) return;
    queue(async () => {
      const r = await api('open', { entry: Number(b.dataset.entry) });
      if (r.status === 200) show(r.data); else showError(r.data.error);
    });
  });
  $('openForm').addEventListener('submit', (e) => {
    e.preventDefault();
    const caption = $('openText').value.trim();
    if (!caption) return;
    queue(async () => {
      const r = await api('open', { caption });
      if (r.status === 200) show(r.data); else showError(r.data.error);
    });
  });
  $('tabs').addEventListener('click', (e) => {
    const x = e.target.closest('[data-close]');
    if (x) { send({ win: Number(x.dataset.close), ev: 'close' }); return; }
    const t = e.target.closest('[data-win]');
    if (t) send({ win: Number(t.dataset.win), ev: 'activate' });
  });
  $('modalClose').addEventListener('click', () => {
    const w = Number($('modalBody').dataset.win);
    if (w) send({ win: w, ev: 'close' });
  });
  for (const root of [$('window'), $('modalBody')]) {
    root.addEventListener('click', onClick);
    root.addEventListener('dblclick', onDblClick);
    root.addEventListener('dblclick', onGridDblClick);
    root.addEventListener('change', onChange);
    root.addEventListener('keydown', onKeyDown);
    root.addEventListener('keydown', onGridKey);
    root.addEventListener('contextmenu', onContextMenu);
    root.addEventListener('mousedown', onGridMouseDown);
    root.addEventListener('mouseup', onGridMouseUp);
    root.addEventListener('click', onPopupClick);
  }
  document.addEventListener('click', (e) => { if (!e.target.closest('.k8-popup')) hidePopups(); }, true);
  if (K8.token) enter(); else endLocal('');
});
