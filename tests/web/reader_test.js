// The page as a screen reader meets it: only what the browser's
// accessibility tree (the DevTools protocol's Accessibility.getFullAXTree)
// holds, and the elements it names, never the canvas's pixels.
//   node reader_test.js <build/web>
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const { countFrames } = require("./frame_probe");
const { clickAt, onOpenPage, press, runCases, stepMs, typeText, waitForEnded } = require("./driver");

const [webDir] = process.argv.slice(2).map((p) => path.resolve(p));

// The tree's nodes in document order, each with its role, name, live
// setting and whether it has the focus.
async function readTree(page) {
  const session = await page.target().createCDPSession();
  try {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const property = (node, name) => (node.properties || []).find((p) => p.name === name)?.value?.value;
    const ordered = [];
    const walk = (node, live, depth = 0) => {
      const own = property(node, "live");
      const entry = {
        role: node.role?.value,
        name: node.name?.value ?? "",
        description: node.description?.value ?? "",
        live: own || live,
        liveRoot: Boolean(own && own !== "off"),
        focused: property(node, "focused") === true,
        domId: node.backendDOMNodeId,
        ignored: node.ignored,
        depth,
      };
      ordered.push(entry);
      for (const child of node.childIds || []) if (byId.has(child)) walk(byId.get(child), entry.live, depth + 1);
    };
    walk(nodes[0]);
    return ordered.filter((node) => !node.ignored);
  } finally {
    await session.detach();
  }
}

// Reads the tree again until seen(tree) gives something; that is returned.
async function untilTree(page, seen, what) {
  const deadline = Date.now() + stepMs;
  let last = [];
  for (;;) {
    last = await readTree(page);
    const found = seen(last);
    if (found) return found;
    if (Date.now() > deadline) {
      const named = last.filter((n) => n.name && n.role !== "InlineTextBox");
      const shown = named.slice(0, 24).map((n) => `${n.role} "${n.name}"`).join(", ");
      assert.fail(`${what}: not in the accessibility tree within ${stepMs / 1000} s; it has ${shown}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The game's buttons as a screen reader lists them: those before the
// page's own on-screen keys.
function gameButtons(tree) {
  const keys = tree.findIndex((n) => n.role === "group" && n.name === "Tasten");
  return tree.slice(0, keys < 0 ? tree.length : keys).filter((n) => n.role === "button").map((n) => n.name);
}

// The polite live region's lines, in order.
function spokenLines(tree) {
  return tree.filter((n) => n.live === "polite" && n.role === "StaticText").map((n) => n.name);
}

// Presses the button named so the way a screen reader does: its default
// action, a click on the element, wherever the mouse is. inGame: one of the
// game's, else any of the page's.
async function activate(page, name, inGame = true) {
  const has = (t) => (inGame ? gameButtons(t) : t.filter((n) => n.role === "button").map((n) => n.name)).includes(name);
  const tree = await untilTree(page, (t) => has(t) && t, `the button "${name}"`);
  const node = tree.find((n) => n.role === "button" && n.name === name);
  const session = await page.target().createCDPSession();
  try {
    const { object } = await session.send("DOM.resolveNode", { backendNodeId: node.domId });
    await session.send("Runtime.callFunctionOn", { objectId: object.objectId, functionDeclaration: "function() { this.click(); }" });
  } finally {
    await session.detach();
  }
}

// The strings under the tree's node at index, in order.
function textUnder(tree, index) {
  const texts = [];
  for (let i = index + 1; i < tree.length && tree[i].depth > tree[index].depth; ++i)
    if (tree[i].role === "StaticText") texts.push(tree[i].name);
  return texts.join(" ");
}

// The time-left status (the page's first): its text and live setting
// (none where it is off); undefined if there is none.
function timeStatus(tree) {
  const at = tree.findIndex((n) => n.role === "status");
  return at < 0 ? undefined : { text: textUnder(tree, at), live: tree[at].live };
}

// The node with the focus (the page itself has it too, and is left out).
const focusedNode = (tree) => tree.find((n) => n.focused && n.role !== "RootWebArea");

// The tree's StaticText nodes named so.
const textsNamed = (tree, name) => tree.filter((n) => n.role === "StaticText" && n.name === name);

// What axe-core finds wrong with the page as it is now, one line a rule and
// element; it is put into the page the first time.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ["violations"] })).violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(" ")) })));
  return violations.flatMap((v) => v.nodes.map((node) => `${v.id}: ${node}`));
}

// Each list item's strings, of the first list.
function listRows(tree) {
  const list = tree.findIndex((n) => n.role === "list");
  if (list < 0) return [];
  const rows = [];
  for (let i = list + 1; i < tree.length && tree[i].depth > tree[list].depth; ++i) {
    if (tree[i].role === "listitem") rows.push([]);
    else if (tree[i].role === "StaticText" && rows.length) rows[rows.length - 1].push(tree[i].name);
  }
  return rows;
}

const menu = ["Spielen", "Highscore", "Ende"];
// Its big line first, the level's line last.
const level2 = ["Aller Anfang ist schwer, gut gemacht!", "Das hier ist leicht: es ist die Antwort auf alle Fragen", "Level: 2"];
const sameList = (expected) => (tree) => JSON.stringify(gameButtons(tree)) === JSON.stringify(expected) && tree;
const spoken = (expected) => (tree) => JSON.stringify(spokenLines(tree)) === JSON.stringify(expected) && tree;

const cases = onOpenPage({
  // The menu's three buttons by their words, top to bottom; the key field
  // has its name and the focus.
  async "the menu's buttons in order"(page) {
    await untilTree(page, sameList(menu), "the menu's three buttons");
    const tree = await readTree(page);
    const field = tree.find((n) => n.role === "textbox");
    assert.equal(field?.name, "Antwort tippen");
    assert.ok(field.focused, "the key field does not have the focus");
    // The screen's own words are not buttons of the page's.
    assert.ok(!tree.some((n) => n.role === "button" && n.name === "Du bekommst es schon raus"));
  },

  // "Spielen" pressed from the tree starts a game: the first riddle is said,
  // typed into the field it is solved, and the second is said, the level's
  // line first, as the game shows them.
  async "a riddle is said as it appears"(page) {
    await activate(page, "Spielen");
    await untilTree(page, spoken(["Du bekommst es schon raus"]), "level 1's riddle in the live region");
    // "Spielen", which had the focus, goes a moment after the focus.
    const tree = await untilTree(page, (t) => gameButtons(t).length === 0 && t, "a riddle without buttons");
    assert.ok(tree.find((n) => n.role === "textbox")?.focused, "the key field lost the focus to the button");
    // What goes into the live region, one entry an addition, its lines: a
    // new screen's lines as one, in their order (Orca says lines that come
    // one by one in the order it is told of them).
    await page.evaluate(() => {
      window.spokenAdded = [];
      new MutationObserver((records) => {
        for (const record of records) for (const node of record.addedNodes) window.spokenAdded.push(node.innerText.split("\n"));
      }).observe(document.getElementById("spoken"), { childList: true, subtree: true });
    });
    await typeText(page, "7");
    await press(page, "ArrowDown");
    await untilTree(page, spoken(level2), "level 2's riddle in the live region");
    assert.deepEqual(await page.evaluate(() => window.spokenAdded), [level2]);
  },

  // The texts are sent when they change, not with every frame: neither on
  // the idle menu nor while the time bar moves under a riddle.
  async "the texts sent only when they change"(page) {
    await page.evaluate(countFrames);
    const sentIn30Frames = () =>
      page.evaluate(async () => {
        const own = Module.sevenDownTexts;
        let sent = 0;
        Module.sevenDownTexts = (texts) => {
          ++sent;
          own(texts);
        };
        const [frames, presents] = [window.sevenDownFrames, window.sevenDownPresents];
        const deadline = Date.now() + 30000;
        while (window.sevenDownFrames < frames + 30 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 16));
        Module.sevenDownTexts = own;
        return { sent, frames: window.sevenDownFrames - frames, presents: window.sevenDownPresents - presents };
      });
    await untilTree(page, sameList(menu), "the menu");
    const idle = await sentIn30Frames();
    assert.ok(idle.frames >= 30, `only ${idle.frames} frames in 30 s`);
    assert.equal(idle.sent, 0, "the idle menu's texts were sent again");
    await activate(page, "Spielen");
    await untilTree(page, spoken(["Du bekommst es schon raus"]), "level 1's riddle");
    const playing = await sentIn30Frames();
    assert.ok(playing.presents > 0, "the time bar did not move");
    assert.equal(playing.sent, 0, "the riddle's texts were sent again as the time bar moved");
    // The time left is sent as its whole seconds change, never the same
    // twice: over 3 s of frames, 2 or more sent, each less than the last.
    const told = await page.evaluate(async () => {
      const own = Module.sevenDownTimeLeft, seconds = [];
      Module.sevenDownTimeLeft = (count) => {
        seconds.push(count);
        own(count);
      };
      const frames = window.sevenDownFrames;
      const deadline = Date.now() + 30000;
      while (window.sevenDownFrames < frames + 190 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 16));
      Module.sevenDownTimeLeft = own;
      return seconds;
    });
    assert.ok(told.length >= 2 && told.every((count, i) => count >= 0 && (i === 0 || count < told[i - 1])), JSON.stringify(told));
  },

  // The give-up question, opened with the on-screen Escape, is a dialog
  // with the question as its description and its two buttons, OK focused as
  // the desktop's default button is; Enter answers OK, "Abbrechen" pressed
  // from the tree goes back to the riddle.
  async "the give-up question is a dialog"(page) {
    const dialog = (t) => t.find((n) => n.role === "alertdialog");
    for (const answer of ["Abbrechen", "Enter"]) {
      if (answer === "Abbrechen") await activate(page, "Spielen");
      await untilTree(page, spoken(["Du bekommst es schon raus"]), "level 1's riddle");
      await activate(page, "Esc", false);
      const tree = await untilTree(page, (t) => dialog(t) && t, `the dialog (${answer})`);
      assert.equal(dialog(tree).description, "Wirklich aufgeben?");
      const at = tree.indexOf(dialog(tree));
      const buttons = tree.slice(at).filter((n) => n.role === "button").slice(0, 2);
      assert.deepEqual(buttons.map((n) => n.name), ["OK", "Abbrechen"]);
      assert.ok(buttons[0].focused, "OK does not have the focus");
      if (answer === "Abbrechen") {
        await activate(page, "Abbrechen", false);
        const back = await untilTree(page, (t) => !dialog(t) && t, "the dialog gone");
        assert.ok(back.find((n) => n.role === "textbox")?.focused, "the key field did not get the focus back");
      } else {
        await page.keyboard.press("Enter");
        await untilTree(page, spoken(["Du hast Level 1 erreicht!", "Dein name:"]), "the name entry");
        await untilTree(page, (t) => !dialog(t) && t, "the dialog gone");
      }
    }
  },

  // A blind player's whole game, from the menu to the score list, by the
  // tree alone: each step as a screen reader meets it.
  async "a whole game by the accessibility tree"(page) {
    await activate(page, "Spielen");
    let tree = await untilTree(page, spoken(["Du bekommst es schon raus"]), "level 1's riddle in the live region");
    assert.equal(textsNamed(tree, "Du bekommst es schon raus").length, 1, "the riddle is in the tree more than once");
    const field = tree.find((n) => n.role === "textbox" && n.name === "Antwort tippen");
    assert.ok(field?.focused, "the field named \"Antwort tippen\" does not have the focus");
    // Its answer, "7" and the down arrow, typed into that field.
    await typeText(page, "7");
    await press(page, "ArrowDown");
    tree = await untilTree(page, spoken(level2), "level 2's riddle, its big line first");
    assert.equal(textsNamed(tree, level2[0]).length, 1, "the riddle is in the tree more than once");
    // The time left, there to be asked for, not said as it changes.
    const left = await untilTree(page, (t) => timeStatus(t)?.text && timeStatus(t), "the time left as a status");
    assert.match(left.text, /^Zeit: noch (\d+) Sekunden$/);
    assert.ok(Number(left.text.match(/\d+/)[0]) <= 60, left.text);
    assert.equal(left.live, undefined, "the time left is in a live region: it would be said every second");
    // The give-up question by the on-screen Escape: a dialog, its question
    // its description, OK focused and Abbrechen beside it.
    await activate(page, "Esc", false);
    tree = await untilTree(page, (t) => t.some((n) => n.role === "alertdialog") && t, "the give-up dialog");
    const at = tree.findIndex((n) => n.role === "alertdialog");
    assert.equal(tree[at].description, "Wirklich aufgeben?");
    const buttons = tree.slice(at).filter((n) => n.role === "button").slice(0, 2);
    assert.deepEqual(buttons.map((n) => n.name), ["OK", "Abbrechen"]);
    assert.ok(buttons[0].focused, "OK does not have the focus");
    await activate(page, "OK", false);
    // The name entry: what is typed read back, without the caret.
    await untilTree(page, spoken(["Du hast Level 2 erreicht!", "Dein name:"]), "the name entry");
    await typeText(page, "Blinda");
    tree = await untilTree(page, spoken(["Du hast Level 2 erreicht!", "Dein name: Blinda"]), "the name read back");
    assert.ok(tree.find((n) => n.role === "textbox")?.focused, "the key field lost the focus in the name entry");
    await press(page, "Enter");
    // Ten rows, the new one among them; the list has the focus, read first.
    tree = await untilTree(page, sameList(["Zurück"]), "the score list");
    const rows = listRows(tree);
    assert.equal(rows.length, 10, JSON.stringify(rows));
    assert.ok(rows.some((row) => JSON.stringify(row.slice(1)) === JSON.stringify(["Blinda", "2"])), JSON.stringify(rows));
    assert.ok(tree.find((n) => n.role === "list")?.focused, "the score list does not have the focus");
    await activate(page, "Zurück");
    tree = await untilTree(page, sameList(menu), "the menu again");
    assert.equal(timeStatus(tree)?.text, "", "the time left stayed after the game");
  },

  // The time left said once as 30 and once as 10 seconds are left, in a
  // live region of its own, and the time-out's message a dialog. The page's
  // clock is put ahead (clockAhead), as after a hidden tab, so that the
  // minute does not have to pass.
  async "the time left said at 30 and at 10 seconds"(page) {
    await page.evaluate(() => {
      window.timeSaid = [];
      const region = document.getElementById("time-said");
      new MutationObserver(() => window.timeSaid.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
    const secondsIn = (t) => Number(/^Zeit: noch (\d+) Sekunden?$/.exec(timeStatus(t)?.text ?? "")?.[1] ?? NaN);
    // In a paragraph: Orca says a live region's paragraphs, not its bare text.
    const said = (text) => (t) =>
      t.some((n, i) => n.role === "StaticText" && n.live === "polite" && n.name === text && t[i - 1].role === "paragraph") && t;
    await activate(page, "Spielen");
    let tree = await untilTree(page, (t) => secondsIn(t) <= 60 && t, "the time left known");
    // A paragraph's text, changed in place: made anew each second, Orca said
    // it each second while its browse mode was on it.
    const statusText = await page.evaluateHandle(() => document.querySelector("#time-left > p").firstChild);
    const first = secondsIn(tree);
    await page.evaluate((ms) => window.sevenDownAhead(ms), (first - 32) * 1000);
    tree = await untilTree(page, said("Noch 30 Sekunden"), "30 seconds left said");
    assert.ok(secondsIn(tree) <= 30, timeStatus(tree).text);
    assert.ok(await page.evaluate((text) => text.isConnected && /^Zeit: noch [0-3]?\d Sekunden$/.test(text.data), statusText), "the status's text was made anew");
    await page.evaluate(() => window.sevenDownAhead(19000));
    await untilTree(page, said("Noch 10 Sekunden"), "10 seconds left said");
    await page.evaluate(() => window.sevenDownAhead(10500));
    tree = await untilTree(page, (t) => t.some((n) => n.role === "alertdialog") && t, "the time-out's message");
    assert.equal(tree.find((n) => n.role === "alertdialog").description, "Sorry, die Zeit ist abgelaufen!");
    await page.keyboard.press("Enter");
    tree = await untilTree(page, spoken(["Du hast Level 1 erreicht!", "Dein name:"]), "the name entry");
    assert.deepEqual(await page.evaluate(() => window.timeSaid), ["Noch 30 Sekunden", "Noch 10 Sekunden", ""]);
  },

  // axe-core finds nothing wrong on the menu, a riddle, a box, the name
  // entry and the score list.
  async "no violation by axe-core"(page) {
    const check = async (what) => assert.deepEqual(await axeViolations(page), [], what);
    await untilTree(page, sameList(menu), "the menu");
    await check("the menu");
    await activate(page, "Spielen");
    await untilTree(page, spoken(["Du bekommst es schon raus"]), "level 1's riddle");
    await check("a riddle");
    await activate(page, "Esc", false);
    await untilTree(page, (t) => t.some((n) => n.role === "alertdialog") && t, "the give-up dialog");
    await check("a box");
    await page.keyboard.press("Enter");
    await untilTree(page, spoken(["Du hast Level 1 erreicht!", "Dein name:"]), "the name entry");
    await check("the name entry");
    await press(page, "Enter");
    await untilTree(page, sameList(["Zurück"]), "the score list");
    await check("the score list");
  },

  // Each message and question of the game is a dialog described by its
  // lines, its first button focused as the desktop's default button is, and
  // answered by Escape or Enter as on the desktop; the focus then goes back
  // to where it was.
  async "messages and questions as dialogs"(page) {
    const dialog = (t) => t.find((n) => n.role === "alertdialog");
    const cases = [
      { what: "a hint", start: "Spielen", type: "nein", lines: "(^.^) Doch! Alles was du brauchst, hast du vor dir.", buttons: ["OK"], key: "Escape" },
      { what: "the end's question", press: "Ende", lines: "Wirklich beenden?", buttons: ["OK", "Abbrechen"], key: "Escape" },
      { what: "a swear word", start: "Spielen", type: "doof", lines: "(ò.ó) Solange du fluchst, möchte ich nicht mit dir spielen. Guten Tag!", buttons: ["OK"], key: "Enter" },
    ];
    for (const c of cases) {
      if (c.start) {
        await activate(page, c.start);
        await untilTree(page, spoken(["Du bekommst es schon raus"]), `level 1's riddle (${c.what})`);
        await typeText(page, c.type);
      } else {
        await activate(page, c.press);
      }
      const tree = await untilTree(page, (t) => dialog(t) && t, `the dialog of ${c.what}`);
      assert.equal(dialog(tree).description, c.lines, c.what);
      assert.equal(dialog(tree).name, "7Down", c.what);
      const at = tree.indexOf(dialog(tree));
      const buttons = tree.slice(at).filter((n) => n.role === "button").slice(0, c.buttons.length + 1);
      assert.deepEqual(buttons.map((n) => n.name).slice(0, c.buttons.length), c.buttons, c.what);
      assert.ok(buttons[0].focused, `${c.what}: its first button does not have the focus`);
      // What is behind the dialog is out of reach while it is open.
      assert.ok(!tree.some((n) => n.role === "button" && menu.includes(n.name)), `${c.what}: the game's buttons beside the dialog`);
      await page.keyboard.press(c.key);
      if (c.what === "a swear word") {
        await waitForEnded(page);
        continue;
      }
      const back = await untilTree(page, (t) => !dialog(t) && t, `${c.what}: the dialog gone`);
      const focused = focusedNode(back);
      if (c.start) {
        assert.equal(focused?.role, "textbox", `${c.what}: the key field did not get the focus back`);
        assert.deepEqual(spokenLines(back), ["Du bekommst es schon raus"], c.what);
        await activate(page, "Esc", false);
        await untilTree(page, (t) => dialog(t) && t, `${c.what}: the give-up question`);
        await page.keyboard.press("Enter");
        await untilTree(page, spoken(["Du hast Level 1 erreicht!", "Dein name:"]), `${c.what}: the name entry`);
        await press(page, "Enter");
        await activate(page, "Zurück");
        await untilTree(page, sameList(menu), `${c.what}: the menu again`);
      } else {
        assert.equal(focused?.name, c.press, `${c.what}: the focus did not go back to its button`);
        assert.deepEqual(gameButtons(back), menu, c.what);
      }
    }
  },

  // The focus on each screen: where the player came by the tree's buttons,
  // on what there is to read first; where a sighted player clicked the
  // game, in the key field as ever.
  async "the focus where the player is"(page) {
    const focusedName = (t) => focusedNode(t)?.name;
    // Tab from the key field, as the keyboard reaches the buttons.
    await untilTree(page, sameList(menu), "the menu");
    for (const name of ["Spielen", "Highscore"]) {
      await page.keyboard.press("Tab");
      await untilTree(page, (t) => focusedName(t) === name && t, `${name} focused by Tab`);
    }
    const backTab = async () => {
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
    };
    await backTab();
    await untilTree(page, (t) => focusedName(t) === "Spielen" && t, "Spielen focused by Shift+Tab");
    await backTab();
    await untilTree(page, (t) => focusedNode(t)?.role === "textbox" && t, "the key field focused by Shift+Tab");
    await activate(page, "Highscore");
    let tree = await untilTree(page, sameList(["Zurück"]), "the score list");
    assert.ok(tree.find((n) => n.role === "list")?.focused, "the score list's list does not have the focus");
    await page.keyboard.press("Tab");
    await untilTree(page, (t) => focusedName(t) === "Zurück" && t, "Zurück focused by Tab from the list");
    await activate(page, "Zurück");
    tree = await untilTree(page, (t) => sameList(menu)(t) && focusedName(t) === "Spielen" && t, "the menu, Spielen focused");
    // A click on the canvas, as a sighted player's.
    await clickAt(page, 360, 170);
    tree = await untilTree(page, sameList(["Zurück"]), "the score list, clicked");
    assert.equal(focusedNode(tree)?.role, "textbox", "a click on the game took the focus from the key field");
  },

  // The score list is a list of ten rows; its "Zurück", pressed from the
  // tree, and by Enter on it as the keyboard reaches it, leads back to the
  // menu.
  async "Zurück leads back to the menu"(page) {
    for (const how of ["its default action", "Enter on it"]) {
      await activate(page, "Highscore");
      const list = await untilTree(page, sameList(["Zurück"]), `the score list's button (${how})`);
      // Ten rows, each its rank, then its name where it has one, then its level.
      const rows = listRows(list);
      assert.deepEqual(rows.map((row) => row[0]), ["1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."]);
      for (const row of rows) assert.ok(row.length >= 2 && row.length <= 3 && /^\d+$/.test(row[row.length - 1]), row.join(" "));
      if (how === "its default action") {
        await activate(page, "Zurück");
      } else {
        await page.evaluate(() => [...document.querySelectorAll("#texts [role=button]")].find((b) => b.textContent === "Zurück").focus());
        await page.keyboard.press("Enter");
      }
      await untilTree(page, sameList(menu), `the menu again (${how})`);
    }
  },
});

// The page's clock, and with it the game's, put ahead by
// window.sevenDownAhead(ms).
function clockAhead() {
  const real = performance.now.bind(performance);
  let ahead = 0;
  performance.now = () => real() + ahead;
  window.sevenDownAhead = (ms) => {
    ahead += ms;
  };
}

runCases(webDir, cases, { before: { "the time left said at 30 and at 10 seconds": clockAhead } });
