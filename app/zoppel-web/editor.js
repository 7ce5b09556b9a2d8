// The level editor page (editor.html): one level held here as the level
// file's content, shown by the game's own code on the canvas, checked by the
// level checker's code after every change, played in the game on the same
// canvas, and played by the automatic player in web workers
// (editor-worker.js). What it asks the game is in app/zoppel-web/EditorBridge.h.
'use strict';

(function() {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const stage = $('stage');
  const message = $('message');

  const DESIGN_W = 720, DESIGN_H = 1280;
  // The board's cells in the game's picture, from its top left corner.
  const CELL = 76, BOARD_LEFT = 360 - 4.5 * CELL, BOARD_TOP = DESIGN_H - 920 - 4.5 * CELL;
  const LEVELS = 200;
  const SHAPES = ['empty', 'full', 'corners', 'diamond', 'cross', 'hourglass', 'ring', 'arch', 'split'];

  const call = (name, ret, types, args) => Module.ccall(name, ret, types, args);
  const json = (name, types = [], args = []) => JSON.parse(call(name, 'string', types, args));

  // What the page and its browser test may ask the game while a level runs
  // (app/zoppel-web/PageProbe.h), as on the game's page.
  window.zoppel = {
    state: () => JSON.parse(call('zoppel_state', 'string', [], [])),
    find: (path) => JSON.parse(call('zoppel_find', 'string', ['string'], [path])),
    cell: (row, col) => JSON.parse(call('zoppel_cell', 'string', ['number', 'number'], [row, col])),
    resetFrameTimes: () => call('zoppel_reset_frame_times', null, [], []),
    pagePoint: (x, y) => {
      const r = canvas.getBoundingClientRect();
      return {x: r.left + x / DESIGN_W * r.width, y: r.top + (DESIGN_H - y) / DESIGN_H * r.height};
    },
  };

  // ---- the level ----
  // {number, steps, goals: [[kind, count] x 4], colourRow: [9], cells: [9][9]}
  let level = null;
  let origin = {seed: 1, shape: 'full', colours: 4};  // what the board was generated from
  let checked = null;  // the checker's answer for `level`
  const undoStack = [], redoStack = [];
  let mode = 'loading';  // loading, edit, play

  const textOf = (l) => JSON.stringify([[l.number], [l.steps, ...l.goals.flat()], l.colourRow, ...l.cells]);
  const copyOf = (l) => JSON.parse(JSON.stringify(l));

  function levelFromChecked(answer, number) {
    const l = answer.level;
    return {number, steps: l.steps, goals: l.goals, colourRow: l.colourRow, cells: l.cells};
  }

  /// Makes `next` the level: the checker reads it, the board shows it.
  function setLevel(next, from = origin) {
    if (level) {
      undoStack.push(snapshot());
      redoStack.length = 0;
    }
    level = next;
    origin = from;
    refresh();
  }

  /// What undo brings back: the level and what its board was generated from.
  const snapshot = () => JSON.stringify({text: textOf(level), origin});
  function restore(taken) {
    const s = JSON.parse(taken);
    level = fromText(s.text);
    origin = s.origin;
  }

  function refresh() {
    const text = textOf(level);
    checked = json('editor_check', ['string', 'number'], [text, level.number]);
    if (mode === 'edit') call('editor_show', 'number', ['string'], [text]);
    showFindings();
    showSettings();
    showCommand();
    $('undo').disabled = undoStack.length === 0;
    $('redo').disabled = redoStack.length === 0;
  }

  function undo() {
    if (!undoStack.length) return;
    redoStack.push(snapshot());
    restore(undoStack.pop());
    refresh();
  }

  function redo() {
    if (!redoStack.length) return;
    undoStack.push(snapshot());
    restore(redoStack.pop());
    refresh();
  }

  function fromText(text) {
    const a = JSON.parse(text);
    const g = a[1];
    return {number: a[0][0], steps: g[0], goals: [[g[1], g[2]], [g[3], g[4]], [g[5], g[6]], [g[7], g[8]]],
            colourRow: a[2], cells: a.slice(3)};
  }

  // ---- opening ----
  function say(text) {
    message.hidden = !text;
    message.textContent = text || '';
  }

  /// Opens a level file's text; false with the reason shown when it does not load.
  function openText(text, number, what) {
    const answer = json('editor_check', ['string', 'number'], [text, number]);
    if (!answer.loaded) {
      showProblem(`${what} does not load: ${answer.fault}`);
      return false;
    }
    setLevel(levelFromChecked(answer, number), {seed: 1, shape: 'full',
                                                colours: answer.level.colourRow.filter((v) => v > 0).length || 4});
    return true;
  }

  function openShipped() {
    const number = clampNumber($('openNumber').value);
    let text;
    try {
      text = Module.FS.readFile(`/res/map/MapData_${number}.json`, {encoding: 'utf8'});
    } catch (e) {
      showProblem(`level ${number} is not shipped with the game`);
      return;
    }
    openText(text, number, `level ${number}`);
  }

  function openFile(file) {
    file.text().then((text) => {
      let number = level ? level.number : 1;
      try {
        const n = JSON.parse(text)[0][0];
        if (Number.isInteger(n) && n >= 1 && n <= LEVELS) number = n;
      } catch (e) {}
      openText(text, number, file.name);
    });
  }

  function newBoard() {
    const shape = $('newShape').value;
    const colours = clampInt($('newColours').value, 1, 6, 4);
    const seed = clampInt($('newSeed').value, 1, 2 ** 31 - 1, 1);
    const number = level ? level.number : 4;
    const answer = json('editor_generate', ['string', 'number', 'number', 'number', 'number'],
                        [shape, colours, seed, level ? level.steps : 25, number]);
    if (answer.fault) {
      showProblem(answer.fault);
      return;
    }
    const checkedNew = json('editor_check', ['string', 'number'], [answer.file, number]);
    const next = levelFromChecked(checkedNew, number);
    if (level) next.goals = copyOf(level.goals);
    setLevel(next, {seed, shape, colours});
  }

  const clampInt = (v, lo, hi, fallback) => {
    const n = Math.round(Number(v));
    return Number.isFinite(n) ? Math.min(hi, Math.max(lo, n)) : fallback;
  };
  const clampNumber = (v) => clampInt(v, 1, LEVELS, 1);

  // ---- painting ----
  let palette = [], chosen = null, stroke = null;

  function cellAt(event) {
    const r = canvas.getBoundingClientRect();
    const x = (event.clientX - r.left) / r.width * DESIGN_W, y = (event.clientY - r.top) / r.height * DESIGN_H;
    const col = Math.floor((x - BOARD_LEFT) / CELL), row = Math.floor((y - BOARD_TOP) / CELL);
    return row >= 0 && row < 9 && col >= 0 && col < 9 ? [row, col] : null;
  }

  /// The cell code `code` becomes when painted with `swatch`.
  function painted(code, swatch) {
    if (swatch.overlay) {
      if (code === -1) return code;  // a hole has no overlay
      return swatch.code + (code % 1000);
    }
    if (swatch.code === -1) return -1;
    const add = code === -1 ? 0 : Math.trunc(code / 1000);
    return add * 1000 + swatch.code;
  }

  function paint(cell) {
    const [row, col] = cell;
    const key = `${row},${col}`;
    if (stroke.done.has(key)) return;
    stroke.done.add(key);
    const now = level.cells[row][col], next = painted(now, chosen);
    if (now === next) return;
    if (!stroke.changed) {
      undoStack.push(snapshot());
      redoStack.length = 0;
      stroke.changed = true;
    }
    level.cells[row][col] = next;
    refresh();
  }

  function onPointerDown(event) {
    if (mode !== 'edit' || !chosen || event.button !== 0) return;
    const cell = cellAt(event);
    if (!cell) return;
    stroke = {done: new Set(), changed: false};
    canvas.setPointerCapture(event.pointerId);
    paint(cell);
  }

  /// A cell's content in words: "row 2, column 5: ice cube under a bubble".
  function describe(row, col) {
    const code = level.cells[row][col];
    const name = (c, overlay) => (palette.find((s) => s.code === c && s.overlay === overlay) || {name: `code ${c}`}).name;
    if (code === -1) return `row ${row}, column ${col}: a hole`;
    const add = Math.trunc(code / 1000), kind = code % 1000;
    return `row ${row}, column ${col}: ${name(kind, false)}` + (add ? ` under a ${name(add * 1000, true)}` : '') +
           ` (cell code ${code})`;
  }

  function onPointerMove(event) {
    if (mode !== 'edit') return;
    const cell = cellAt(event);
    $('cellInfo').textContent = cell ? describe(cell[0], cell[1]) : '';
    showHover(cell);
    if (stroke && cell) paint(cell);
  }

  function onPointerUp() {
    stroke = null;
  }

  function choose(index) {
    chosen = palette[index];
    document.querySelectorAll('.swatch').forEach((b, i) => b.classList.toggle('chosen', i === index));
    $('chosenName').textContent = `Painting: ${chosen.name}` +
        (chosen.overlay ? ' (on the cell\'s element)' : '');
  }

  /// The palette's swatches, taken from the game's own drawing of them below the board.
  function buildPalette() {
    const ctx = canvas.getContext('2d');
    const box = $('palette');
    box.textContent = '';
    palette.forEach((s, i) => {
      const button = document.createElement('button');
      button.className = 'swatch';
      button.title = s.name;
      button.dataset.code = s.code;
      button.dataset.overlay = s.overlay ? '1' : '0';
      const picture = document.createElement('canvas');
      picture.width = picture.height = CELL;
      const data = ctx.getImageData(Math.round(s.x - CELL / 2), Math.round(DESIGN_H - s.y - CELL / 2), CELL, CELL);
      picture.getContext('2d').putImageData(data, 0, 0);
      button.appendChild(picture);
      if (s.code === -1 || (s.overlay && s.code === 0)) {
        const tag = document.createElement('span');
        tag.className = 'tag';
        tag.textContent = s.code === -1 ? 'hole' : 'none';
        button.appendChild(tag);
      }
      button.onclick = () => choose(i);
      box.appendChild(button);
    });
    choose(palette.findIndex((s) => s.code === 1));
  }

  // ---- settings ----
  let goalKinds = [];
  const kindName = (kind) => (goalKinds.find((g) => g.kind === kind) || {name: `kind ${kind}`}).name;

  function buildSettings() {
    const row = $('refill');
    const refillKinds = [0, 1, 2, 3, 4, 5, 6, 45, 46, 47, 48, 49, 50];
    for (let i = 0; i < 9; i++) {
      const entry = document.createElement('label');
      const picture = document.createElement('canvas');
      picture.width = picture.height = CELL;
      const select = document.createElement('select');
      select.dataset.index = i;
      select.title = `refill entry ${i + 1}`;
      for (const k of refillKinds) select.add(new Option(k === 0 ? '—' : kindName(k), k));
      select.onchange = () => edit((l) => { l.colourRow[i] = Number(select.value); });
      entry.append(picture, select);
      row.appendChild(entry);
    }
    const goals = $('goals');
    for (let i = 0; i < 4; i++) {
      const line = document.createElement('div');
      line.className = 'row goal';
      const kind = document.createElement('select');
      kind.id = `goalKind${i}`;
      for (const g of goalKinds) kind.add(new Option(g.kind === 0 ? '(no goal)' : g.name, g.kind));
      const count = document.createElement('input');
      count.type = 'number';
      count.min = 0;
      count.max = 999;
      count.id = `goalCount${i}`;
      kind.onchange = () => edit((l) => {
        l.goals[i][0] = Number(kind.value);
        if (l.goals[i][0] === 0) l.goals[i][1] = 0;
        else if (l.goals[i][1] <= 0) l.goals[i][1] = 10;
      });
      count.onchange = () => edit((l) => { l.goals[i][1] = clampInt(count.value, 0, 999, 0); });
      const label = document.createElement('span');
      label.textContent = `Goal ${i + 1}`;
      const picture = document.createElement('canvas');
      picture.width = picture.height = CELL;
      picture.id = `goalPicture${i}`;
      line.append(label, picture, kind, count);
      goals.appendChild(line);
    }
    $('steps').onchange = () => edit((l) => { l.steps = clampInt($('steps').value, 0, 999, 0); });
    $('number').onchange = () => edit((l) => { l.number = clampNumber($('number').value); });
  }

  function edit(change) {
    const next = copyOf(level);
    change(next);
    setLevel(next);
  }

  function showSettings() {
    $('number').value = level.number;
    $('steps').value = level.steps;
    for (let i = 0; i < 4; i++) {
      const kind = level.goals[i][0];
      drawSwatch($(`goalPicture${i}`), kind < 0 ? -kind * 1000 : kind, kind < 0, kind !== 0);
    }
    document.querySelectorAll('#refill label').forEach((entry, i) => {
      const v = level.colourRow[i];
      entry.querySelector('select').value = v;
      entry.title = v > 0 ? kindName(v) : 'no entry';
      drawSwatch(entry.querySelector('canvas'), v, false, v > 0);
    });
    for (let i = 0; i < 4; i++) {
      $(`goalKind${i}`).value = level.goals[i][0];
      $(`goalCount${i}`).value = level.goals[i][1];
      $(`goalCount${i}`).disabled = level.goals[i][0] === 0 && level.goals[i][1] === 0;
    }
  }

  /// Draws the palette's picture of `code` into `picture` (a goal's or a refill entry's), or clears it.
  function drawSwatch(picture, code, overlay, shown) {
    const ctx = picture.getContext('2d');
    ctx.clearRect(0, 0, CELL, CELL);
    const swatch = document.querySelector(`.swatch[data-code="${code}"][data-overlay="${overlay ? 1 : 0}"] canvas`);
    if (shown && swatch) ctx.drawImage(swatch, 0, 0);
  }

  // ---- the checker ----
  function showFindings() {
    const list = $('findings');
    list.textContent = '';
    const marks = $('marks');
    marks.textContent = '';
    const verdict = $('verdict');
    const errors = checked.errors || [], warnings = checked.warnings || [];
    verdict.textContent = errors.length ? `failed, ${errors.length} error${errors.length > 1 ? 's' : ''}` : 'ok';
    verdict.className = errors.length ? 'failed' : 'ok';
    const item = (cls, text) => {
      const li = document.createElement('li');
      li.className = cls;
      li.textContent = text;
      list.appendChild(li);
    };
    errors.forEach((e) => item('error', e));
    warnings.forEach((w) => item('warning', w));
    if (!errors.length && !warnings.length) item('ok', 'nothing to say: the level plays as meant');
    (checked.cells || []).forEach((cell, i) => {
      if (!cell) return;
      const mark = document.createElement('div');
      mark.className = 'mark' + (i >= errors.length ? ' warning' : '');
      mark.dataset.cell = cell.join(',');
      placeOnCell(mark, cell[0], cell[1]);
      marks.appendChild(mark);
    });
  }

  function placeOnCell(node, row, col) {
    const w = stage.clientWidth / DESIGN_W;
    node.style.left = `${(BOARD_LEFT + col * CELL) * w}px`;
    node.style.top = `${(BOARD_TOP + row * CELL) * w}px`;
    node.style.width = node.style.height = `${CELL * w}px`;
  }

  let hover = null;
  function showHover(cell) {
    if (!hover) {
      hover = document.createElement('div');
      hover.className = 'hover';
      stage.appendChild(hover);
    }
    hover.hidden = !cell || mode !== 'edit';
    if (cell) placeOnCell(hover, cell[0], cell[1]);
  }

  function errorsSaid(what) {
    const errors = checked.errors || [];
    return `The checker finds ${errors.length} error${errors.length > 1 ? 's' : ''} in this level: ` +
           `${errors.join('; ')}. ${what} it anyway?`;
  }

  let asked = null;
  /// Runs `then` at once for a level without errors; otherwise says so and runs it only when told to.
  function unlessErrors(what, then) {
    if (!(checked.errors || []).length) {
      then();
      return;
    }
    asked = then;
    $('askText').textContent = errorsSaid(what);
    $('askYes').textContent = `${what} anyway`;
    $('ask').hidden = false;
  }

  function showProblem(text) {
    asked = null;
    $('askText').textContent = text;
    $('askYes').hidden = true;
    $('askNo').textContent = 'Close';
    $('ask').hidden = false;
  }

  function closeAsk(go) {
    $('ask').hidden = true;
    $('askYes').hidden = false;
    $('askNo').textContent = 'Keep editing';
    const then = asked;
    asked = null;
    if (go && then) then();
  }

  // ---- save and the generate command ----
  let command = null;
  function showCommand() {
    const answer = json('editor_command', ['string', 'number', 'number', 'string', 'number'],
                        [textOf(level), level.number, origin.seed, origin.shape, origin.colours]);
    command = answer.command;
    $('command').value = command || '';
    $('commandNote').textContent = command ? 'rebuilds this very file' : `no command fits: ${answer.why}`;
    $('copyCommand').disabled = !command;
  }

  function save() {
    unlessErrors('Save', () => {
      const blob = new Blob([checked.file], {type: 'application/json'});
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = `MapData_${level.number}.json`;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    });
  }

  function copyCommand() {
    if (!command) return;
    $('command').select();
    const done = () => { $('commandNote').textContent = 'copied'; };
    if (navigator.clipboard) {
      navigator.clipboard.writeText(command).then(done, () => {
        document.execCommand('copy');
        done();
      });
    } else {
      document.execCommand('copy');
      done();
    }
  }

  // ---- play ----
  let played = null;  // the level's text when the play began
  let playWatch = null;

  function play() {
    unlessErrors('Play', () => {
      played = textOf(level);
      if (!call('editor_play', 'number', ['string', 'number'], [checked.file, level.number])) {
        showProblem('the game cannot open this level (the page\'s log says why)');
        return;
      }
      setMode('play');
      let inLevel = false;
      playWatch = setInterval(() => {
        const s = window.zoppel.state();
        if (s.scene === 'LayerZoppel') inLevel = true;
        // The win, fail and leave screens lead to the map: the editor instead.
        else if (inLevel && s.scene && !s.transition) backToEditor();
      }, 200);
    });
  }

  function backToEditor() {
    clearInterval(playWatch);
    playWatch = null;
    setMode('edit');
    if (played) level = fromText(played);
    refresh();
  }

  function setMode(next) {
    mode = next;
    stage.classList.toggle('playing', next === 'play');
    $('left').classList.toggle('playing', next === 'play');
    $('playBar').hidden = next !== 'play';
    $('editPanels').hidden = next === 'play';
    document.querySelectorAll('header button, header input, header select')
        .forEach((b) => { b.disabled = next !== 'edit'; });
    if (next === 'edit') {
      $('undo').disabled = undoStack.length === 0;
      $('redo').disabled = redoStack.length === 0;
    }
    document.body.dataset.mode = next;
  }

  // ---- how hard it is ----
  const workers = [];
  let estimate = null;

  function workerCount() {
    return Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
  }

  /// The workers, started once: each loads the game's module and plays what it is given.
  function startWorkers() {
    if (workers.length) return Promise.all(workers.map((w) => w.ready));
    for (let i = 0; i < workerCount(); i++) {
      const worker = new Worker('editor-worker.js');
      const w = {worker, busy: false};
      w.ready = new Promise((resolve, reject) => {
        worker.onmessage = (e) => {
          if (e.data.ready) resolve();
          else if (w.onAnswer) w.onAnswer(e.data);
          else reject(new Error(e.data.fault || 'the worker did not start'));
        };
        // A worker that fails (its module aborted) answers the play it had with the fault.
        worker.onerror = (e) => {
          const fault = e.message || 'a web worker failed';
          if (w.onAnswer) w.onAnswer({fault});
          else reject(new Error(fault));
        };
      });
      workers.push(w);
    }
    return Promise.all(workers.map((w) => w.ready));
  }

  function runEstimate() {
    if (estimate) return;
    const policies = [...document.querySelectorAll('#policies input:checked')].map((c) => c.value);
    if (!policies.length) {
      $('estimateNote').textContent = 'choose a policy';
      return;
    }
    unlessErrors('Estimate', () => startEstimate(policies));
  }

  function startEstimate(policies) {
    const plays = clampInt($('plays').value, 1, 10000, 100);
    const seed = clampInt($('seed').value, 1, 2 ** 31 - 1, 1);
    const text = checked.file, number = level.number;
    const chunk = Math.max(1, Math.min(25, Math.ceil(plays / (workerCount() * 4))));
    const jobs = [];
    for (const policy of policies) {
      for (let from = 0; from < plays; from += chunk) jobs.push({policy, from, to: Math.min(plays, from + chunk)});
    }
    const results = Object.fromEntries(policies.map((p) => [p, new Array(plays)]));
    let done = 0;
    const total = plays * policies.length;
    estimate = {policies, plays, seed, number};
    $('estimate').disabled = true;
    $('progress').value = 0;
    $('results').textContent = '';
    $('charts').textContent = '';
    $('estimateNote').textContent = `starting ${workerCount()} web workers…`;
    const started = performance.now();
    document.body.dataset.estimate = 'running';
    const finish = (fault) => {
      estimate = null;
      if (fault) {
        // The next estimate starts with fresh workers.
        workers.forEach((w) => w.worker.terminate());
        workers.length = 0;
      }
      $('estimate').disabled = false;
      document.body.dataset.estimate = fault ? 'failed' : 'done';
      if (fault) $('estimateNote').textContent = `the estimate stopped: ${fault}`;
    };
    startWorkers().then(() => {
      $('estimateNote').textContent = `playing in ${workers.length} web workers…`;
      let failed = null;
      const next = (w) => {
        if (failed) return;
        const job = jobs.shift();
        if (!job) {
          w.busy = false;
          if (workers.every((x) => !x.busy)) {
            show(policies, results, {plays, seed, number, ms: performance.now() - started});
            finish(null);
          }
          return;
        }
        w.busy = true;
        w.onAnswer = (answer) => {
          if (answer.fault) {
            failed = answer.fault;
            finish(failed);
            return;
          }
          answer.plays.forEach((p, i) => { results[job.policy][job.from + i] = p; });
          done += answer.plays.length;
          $('progress').value = done / total;
          next(w);
        };
        w.worker.postMessage({text, number, seed, policy: job.policy, from: job.from, to: job.to});
      };
      workers.forEach(next);
    }, (error) => finish(error.message));
  }

  const percent = (v) => v === null || v === undefined ? '–' : `${(100 * v).toFixed(1)} %`;
  const fixed = (v, d = 1) => v === null || v === undefined ? '–' : v.toFixed(d);

  function show(policies, results, run) {
    const table = document.createElement('table');
    table.innerHTML = '<tr><th>Policy</th><th title="won plays / plays">Win rate</th>' +
                      '<th title="mean steps left of the best 5 % of the plays">Best 5 %</th>' +
                      '<th title="the fewest taps a win took (minTapsToWin)">Fewest taps</th>' +
                      '<th title="mean share of the steps left in the won plays">Slack</th>' +
                      '<th title="mean steps left of the won plays">Steps left</th>' +
                      '<th title="mean stars of the won plays">Stars</th></tr>';
    const reports = {};
    for (const policy of policies) {
      const line = call('editor_summary', 'string', ['number', 'string', 'string'],
                        [run.number, policy, JSON.stringify(results[policy])]);
      const r = JSON.parse(line);
      reports[policy] = r;
      const tr = document.createElement('tr');
      tr.dataset.policy = policy;
      tr.dataset.report = line;
      for (const v of [policy, percent(r.winRate), fixed(r.top5StepsLeft), r.minTapsToWin ?? '–', percent(r.slack),
                       fixed(r.meanStepsLeft), fixed(r.meanStars, 2)]) {
        const td = document.createElement('td');
        td.textContent = v;
        tr.appendChild(td);
      }
      table.appendChild(tr);
      $('charts').appendChild(histogram(policy, results[policy]));
    }
    $('results').appendChild(table);
    for (const policy of policies) {
      const stuck = results[policy].filter((p) => p[1]).length;
      if (!stuck) continue;
      const note = document.createElement('div');
      note.className = 'note';
      note.textContent = `${policy}: ${stuck} of the losses came on a board that offered no move at all ` +
                         '(after its one reshuffle)';
      $('results').appendChild(note);
    }
    window.zoppelEstimate = reports;
    $('estimateNote').textContent =
        `${run.plays} plays per policy in ${(run.ms / 1000).toFixed(1)} s, as ` +
        `zoppel-autoplay --res DIR --levels ${run.number} --plays ${run.plays} --seed ${run.seed} ` +
        `--policy ${policies.join(',')} plays this level saved as DIR/map/MapData_${run.number}.json`;
  }

  /// The steps left of each play: a bar per number of steps left in a win, and one apart for the losses.
  function histogram(policy, plays) {
    const svgNS = 'http://www.w3.org/2000/svg';
    const W = 236, H = 130, left = 24, right = 6, top = 22, bottom = 18, gap = 10;
    const wins = plays.filter((p) => p[0]).map((p) => p[3]);
    const losses = plays.length - wins.length;
    const most = Math.max(0, ...wins);
    const counts = new Array(most + 1).fill(0);
    wins.forEach((s) => counts[s]++);
    const highest = Math.max(1, losses, ...counts);
    const svg = document.createElementNS(svgNS, 'svg');
    svg.setAttribute('width', W);
    svg.setAttribute('height', H);
    svg.setAttribute('class', 'chart');
    svg.dataset.policy = policy;
    const el = (name, attrs, text) => {
      const e = document.createElementNS(svgNS, name);
      for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
      if (text !== undefined) e.textContent = text;
      svg.appendChild(e);
      return e;
    };
    el('text', {x: 4, y: 12}, `${policy}: steps left in ${plays.length} plays`);
    const bw = (W - left - right - gap) / (counts.length + 1);
    const base = H - bottom, span = H - top - bottom;
    const bar = (x, count, colour, tip) => {
      const h = span * count / highest;
      const rect = el('rect', {x: x + 1, y: base - h, width: Math.max(1, bw - 2), height: h, fill: colour});
      const title = document.createElementNS(svgNS, 'title');
      title.textContent = tip;
      rect.appendChild(title);
    };
    bar(left, losses, '#ff7a6b', `${losses} lost`);
    el('text', {x: left + bw / 2, y: H - 5, 'text-anchor': 'middle'}, 'lost');
    const step = Math.max(1, Math.ceil(counts.length / 6));
    counts.forEach((c, s) => {
      const x = left + gap + (s + 1) * bw;
      bar(x, c, '#7fd1b9', `${c} won with ${s} steps left`);
      const last = counts.length - 1;
      if ((s % step === 0 && last - s >= step / 2) || s === last) el('text', {x: x + bw / 2, y: H - 5, 'text-anchor': 'middle'}, s);
    });
    el('line', {x1: left, x2: W - right, y1: base, y2: base, stroke: '#574a6b'});
    el('text', {x: left - 3, y: top + 8, 'text-anchor': 'end'}, highest);
    el('text', {x: left - 3, y: base, 'text-anchor': 'end'}, 0);
    return svg;
  }

  // ---- start ----
  function start() {
    if (mode !== 'loading') return;
    say('');
    palette = json('editor_palette');
    goalKinds = json('editor_goal_kinds');
    const policies = json('editor_policies');
    const box = $('policies');
    for (const p of policies) {
      const label = document.createElement('label');
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.value = p;
      check.checked = p === 'player' || p === 'search';
      label.append(check, ` ${p} `);
      box.appendChild(label);
    }
    SHAPES.forEach((s) => $('newShape').add(new Option(s === 'empty' ? 'empty board' : `${s} board`, s)));
    $('newShape').value = 'full';
    buildSettings();
    // The first board: a generated one; then the palette is taken from the game's drawing of it.
    mode = 'edit';
    const first = json('editor_generate', ['string', 'number', 'number', 'number', 'number'], ['full', 4, 1, 25, 4]);
    const answer = json('editor_check', ['string', 'number'], [first.file, 4]);
    level = levelFromChecked(answer, 4);
    level.goals[0] = [1, 20];
    refresh();
    const frame = call('editor_frames', 'number', [], []);
    const whenDrawn = () => {
      if (call('editor_frames', 'number', [], []) < frame + 3) {
        requestAnimationFrame(whenDrawn);
        return;
      }
      buildPalette();
      showSettings();
      setMode('edit');
      document.body.dataset.ready = '1';
    };
    requestAnimationFrame(whenDrawn);
  }

  function wire() {
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerUp);
    canvas.addEventListener('pointerleave', () => {
      showHover(null);
      $('cellInfo').textContent = '';
    });
    $('undo').onclick = undo;
    $('redo').onclick = redo;
    $('openShipped').onclick = openShipped;
    $('openFile').onclick = () => $('fileInput').click();
    $('fileInput').onchange = () => {
      const f = $('fileInput').files[0];
      if (f) openFile(f);
      $('fileInput').value = '';
    };
    $('newBoard').onclick = newBoard;
    $('play').onclick = play;
    $('save').onclick = save;
    $('copyCommand').onclick = copyCommand;
    $('backToEditor').onclick = backToEditor;
    $('estimate').onclick = runEstimate;
    $('askYes').onclick = () => closeAsk(true);
    $('askNo').onclick = () => closeAsk(false);
    document.addEventListener('keydown', (e) => {
      if (mode !== 'edit' || !(e.ctrlKey || e.metaKey) || e.target.tagName === 'INPUT') return;
      if (e.key === 'z' && !e.shiftKey) undo();
      else if (e.key === 'y' || (e.key === 'z' && e.shiftKey)) redo();
      else return;
      e.preventDefault();
    });
    window.addEventListener('resize', () => { if (checked) showFindings(); });
  }

  // What the page's browser test reads: the level's text and the checker's answer.
  window.zoppelEditor = {start, say, level: () => textOf(level), checked: () => checked, mode: () => mode};
  wire();
  setMode('loading');
  if (!self.crossOriginIsolated) {
    say('This page must be served with the headers Cross-Origin-Opener-Policy: same-origin and ' +
        'Cross-Origin-Embedder-Policy: require-corp (scripts/serve-web sends them).');
  } else {
    const script = document.createElement('script');
    script.src = 'zoppel.js';
    script.onerror = () => say('zoppel.js cannot be loaded.');
    document.body.appendChild(script);
  }
})();
