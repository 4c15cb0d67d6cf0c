// Drives the live preview in a real headless Chromium through puppeteer-core
// and prints what it saw as one JSON object on standard output; the C++ test
// (test_serve_browser.cpp) or the bench judges it.
//
// node serve_browser.mjs MODULES CHROMIUM URL DECK_DIR SCREENSHOT check|bench
//   MODULES: the node_modules folder holding puppeteer-core.
//   check: load, warning badges, a one-cell edit, a broken deck, a request
//          without the token. bench: one-cell edits of card 1, timed.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const [modules, chromium, url, deckDir, screenshot, mode] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(modules), 'index.js'));
const puppeteer = require('puppeteer-core');

const patience = 180000;
const csv = path.join(deckDir, 'cards.csv');
const deck = path.join(deckDir, 'deck.xml');

// Saves as editors do: a new file renamed over the old one.
function save(file, text) {
  fs.writeFileSync(file + '.new', text);
  fs.renameSync(file + '.new', file);
  return Date.now();
}

async function waitForVersion(page, after) {
  await page.waitForFunction((v) => (window.tqPreview.version || 0) > v, { timeout: patience }, after);
  return page.evaluate(() => window.tqPreview.version);
}

// Waits until every card's picture has loaded.
async function waitForPictures(page, count) {
  await page.waitForFunction(
    (n) => {
      const images = [...document.querySelectorAll('#grid figure.card img')];
      return images.length === n && images.every((img) => img.complete && img.naturalWidth > 0);
    },
    { timeout: patience }, count);
}

async function cardSummary(page) {
  return page.evaluate(() => [...document.querySelectorAll('#grid figure.card')].map((f) => ({
    key: f.dataset.key,
    src: f.querySelector('img').getAttribute('src'),
    // What the user sees: a badge that is not displayed shows nothing.
    badge: getComputedStyle(f.querySelector('.badge')).display === 'none' ? '' : f.querySelector('.badge').textContent,
    badgeTitle: f.querySelector('.badge').title,
    loaded: f.querySelector('img').complete && f.querySelector('img').naturalWidth > 0,
  })));
}

// Edits a cell of the CSV and waits for the changed card's new picture:
// returns the picture requests made meanwhile and the time from the save to
// the picture's load, by the page's own clock.
async function editAndWait(page, pictureRequests, text, key) {
  const version = await page.evaluate(() => window.tqPreview.version);
  const before = await page.evaluate((k) => document.querySelector(`figure[data-key="${k}"] img`).getAttribute('src'), key);
  pictureRequests.length = 0;
  const savedAt = save(csv, text);
  await waitForVersion(page, version);
  await page.waitForFunction(
    (k, old) => {
      const img = document.querySelector(`figure[data-key="${k}"] img`);
      const src = img.getAttribute('src');
      return src !== old && window.tqPreview.imageLoads.some((l) => l.src === src);
    },
    { timeout: patience }, key, before);
  const loadedAt = await page.evaluate((k) => {
    const src = document.querySelector(`figure[data-key="${k}"] img`).getAttribute('src');
    return window.tqPreview.imageLoads.find((l) => l.src === src).at;
  }, key);
  // Anything else the render made the page fetch has had its chance.
  await new Promise((resolve) => setTimeout(resolve, 300));
  return { requests: [...pictureRequests], ms: loadedAt - savedAt, before };
}

function rows(count, changed) {
  let text = 'Name,Cost\n';
  for (let i = 1; i <= count; ++i) text += `${i === changed ? 'Changed' : 'Card'} ${i},${i === 2 ? 2 : 1}\n`;
  return text;
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
});
const result = {};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  const pictureRequests = [];
  page.on('request', (request) => {
    if (request.url().includes('/card/')) pictureRequests.push(new URL(request.url()).pathname.split('/').pop());
  });
  page.on('pageerror', (error) => { (result.pageErrors ||= []).push(String(error)); });
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: patience });
  const count = Number(process.env.TQ_CARDS || 0);
  await waitForVersion(page, 0);
  if (mode === 'bench') {
    await page.waitForFunction(
      () => { const img = document.querySelector('#grid figure.card img'); return img && img.complete && img.naturalWidth > 0; },
      { timeout: patience });
    result.times = [];
    for (let round = 1; round <= 5; ++round) {
      const edit = await editAndWait(page, pictureRequests, rows(count, 0).replace('Card 1,', `Card 1 r${round},`), '1-1');
      result.times.push(edit.ms);
      result.requests = edit.requests.length;
    }
  } else {
    await waitForPictures(page, count);
    result.cards = await cardSummary(page);
    result.summary = await page.$eval('#summary', (e) => e.textContent);
    await page.screenshot({ path: screenshot });

    await page.evaluate(() => window.scrollTo(0, 240));
    result.scrollBefore = await page.evaluate(() => window.scrollY);
    const edit = await editAndWait(page, pictureRequests, rows(count, 3), '1-3');
    result.edit = edit;
    result.afterEdit = await cardSummary(page);
    result.scrollAfter = await page.evaluate(() => window.scrollY);

    pictureRequests.length = 0;
    const version = await page.evaluate(() => window.tqPreview.version);
    const good = fs.readFileSync(deck, 'utf8');
    save(deck, good.replace('</deck>', '</deck'));
    await waitForVersion(page, version);
    result.errorsShown = await page.$eval('#errors', (e) => !e.hidden);
    result.errorText = await page.$eval('#errors', (e) => e.textContent);
    result.afterBreak = await cardSummary(page);
    result.breakRequests = [...pictureRequests];
    save(deck, good);

    const token = new URL(url).pathname;
    const origin = new URL(url).origin;
    result.withoutToken = (await fetch(origin + '/')).status;
    result.stateWithoutToken = (await fetch(origin + '/state.json')).status;
    result.otherToken = (await fetch(origin + '/t/' + '0'.repeat(32) + '/state.json')).status;
    result.withToken = (await fetch(origin + token + 'state.json')).status;
  }
} finally {
  await browser.close();
}
process.stdout.write(JSON.stringify(result) + '\n');
