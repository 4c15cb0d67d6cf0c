// The preview page: reads state.json, shows every card, and on each render
// event updates in place. A card's picture is fetched again only when its
// name (which carries a digest of its content) changes, so the scroll
// position, zoom and open card stay as they are.
'use strict';

const cardsByKey = new Map();  // "deck-index" -> {element, card}
let state = null;
let openKey = null;
// The page's own timing, read by the tests and the bench: when each state
// arrived and when each picture finished loading (milliseconds since the
// epoch, comparable with the time a file was saved).
window.tqPreview = { stateTimes: [], imageLoads: [] };

const $ = (id) => document.getElementById(id);

function cardKey(card) { return card.deck + '-' + card.index; }

function where(message) {
  if (!message.file && !message.line) return '';
  return message.line ? message.file + ':' + message.line : message.file;
}

function messageList(messages) {
  const list = document.createElement('ul');
  list.className = 'messages';
  for (const m of messages) {
    const item = document.createElement('li');
    item.className = m.level;
    item.textContent = (m.level === 'error' ? 'Error: ' : '') + m.text;
    const at = where(m);
    if (at) {
      const span = document.createElement('span');
      span.className = 'where';
      span.textContent = '(' + at + ')';
      item.appendChild(span);
    }
    list.appendChild(item);
  }
  return list;
}

function cardTitle(card) {
  const name = card.row.length ? String(card.row[0][1]) : '';
  return 'Deck ' + card.deck + ', card ' + card.index + (name ? ' — ' + name : '');
}

// Everything the filter looks in: the title, the row's values and the templates.
function searchText(card) {
  return [cardTitle(card), card.templates, card.backTemplate, ...card.row.map((c) => c[0] + ' ' + c[1])]
    .join(' ').toLowerCase();
}

function pictureUrl(name) { return name ? 'card/' + name : ''; }

function setPicture(img, name) {
  const url = pictureUrl(name);
  if (img.getAttribute('src') === url) return;
  if (url) img.setAttribute('src', url); else img.removeAttribute('src');
}

function makeCardElement() {
  const figure = document.createElement('figure');
  figure.className = 'card';
  const img = document.createElement('img');
  img.loading = 'lazy';
  img.decoding = 'async';
  img.addEventListener('load', () => {
    window.tqPreview.imageLoads.push({ src: img.getAttribute('src'), at: Date.now() });
  });
  const caption = document.createElement('figcaption');
  const badge = document.createElement('span');
  badge.className = 'badge';
  badge.hidden = true;
  figure.append(img, badge, caption);
  figure.addEventListener('click', () => openViewer(figure.dataset.key));
  return figure;
}

function updateCardElement(figure, card) {
  const showBack = $('backs').checked && card.back;
  const img = figure.querySelector('img');
  setPicture(img, showBack ? card.back : card.front);
  img.alt = cardTitle(card);
  figure.dataset.key = cardKey(card);
  figure.dataset.search = searchText(card);
  figure.querySelector('figcaption').textContent = cardTitle(card);
  figure.title = cardTitle(card) + (card.templates ? '\nTemplates: ' + card.templates : '');
  const badge = figure.querySelector('.badge');
  badge.hidden = card.messages.length === 0;
  badge.textContent = String(card.messages.length);
  badge.classList.toggle('error', card.messages.some((m) => m.level === 'error'));
  badge.title = card.messages.map((m) => m.text + (where(m) ? ' (' + where(m) + ')' : '')).join('\n');
}

function showCards(cards) {
  const grid = $('grid');
  const seen = new Set();
  let previous = null;
  for (const card of cards) {
    const key = cardKey(card);
    seen.add(key);
    let entry = cardsByKey.get(key);
    if (!entry) {
      entry = { element: makeCardElement(), card };
      cardsByKey.set(key, entry);
    }
    entry.card = card;
    updateCardElement(entry.element, card);
    // Moved only when out of place, so that the grid is not rebuilt.
    const wantedNext = previous ? previous.nextSibling : grid.firstChild;
    if (wantedNext !== entry.element) grid.insertBefore(entry.element, wantedNext);
    previous = entry.element;
  }
  for (const [key, entry] of cardsByKey) {
    if (!seen.has(key)) {
      entry.element.remove();
      cardsByKey.delete(key);
    }
  }
  applyFilter();
}

function applyFilter() {
  const words = $('filter').value.toLowerCase().split(/\s+/).filter(Boolean);
  for (const { element } of cardsByKey.values())
    element.hidden = !words.every((w) => element.dataset.search.includes(w));
}

function plural(count, word) { return count + ' ' + word + (count === 1 ? '' : 's'); }

function showSummary(s) {
  const faces = s.cards.length;
  const parts = [plural(faces, 'card'), plural(s.pages, 'page'), plural(s.warnings, 'warning'),
                 'rendered in ' + Math.round(s.renderMs) + ' ms'];
  $('summary').textContent = parts.join(' · ') + (s.ok ? '' : ' · last render failed');
}

function showErrors(s) {
  const box = $('errors');
  box.replaceChildren();
  box.hidden = s.ok;
  if (s.ok) return;
  const title = document.createElement('h2');
  title.textContent = 'The last render failed; the cards shown are from the render before it.';
  box.append(title, messageList(s.errors));
}

function showGeneral(s) {
  const box = $('general');
  box.replaceChildren();
  box.hidden = s.general.length === 0;
  if (s.general.length) box.append(messageList(s.general));
}

function openViewer(key) {
  const entry = cardsByKey.get(key);
  if (!entry) return closeViewer();
  openKey = key;
  const card = entry.card;
  $('viewer-title').textContent = cardTitle(card);
  setPicture($('viewer-front'), card.front);
  setPicture($('viewer-back'), card.back);
  $('viewer-back').hidden = !card.back;
  const details = $('viewer-details');
  details.replaceChildren();
  const info = document.createElement('p');
  info.textContent = 'Templates: ' + (card.templates || '(none)') +
    (card.backTemplate ? ' · back: ' + card.backTemplate : '') +
    (card.data ? ' · data: ' + card.data.file + ', row ' + card.data.row : '');
  details.append(info);
  if (card.row.length) {
    const table = document.createElement('table');
    table.className = 'row';
    for (const [column, value] of card.row) {
      const tr = table.insertRow();
      const th = document.createElement('th');
      th.textContent = column;
      tr.append(th);
      tr.insertCell().textContent = value;
    }
    details.append(table);
  }
  if (card.messages.length) details.append(messageList(card.messages));
  $('viewer').hidden = false;
}

function closeViewer() {
  openKey = null;
  $('viewer').hidden = true;
}

async function refresh() {
  const response = await fetch('state.json', { cache: 'no-store' });
  if (!response.ok) return;
  const next = await response.json();
  if (!next || (state && next.version <= state.version)) return;
  state = next;
  window.tqPreview.stateTimes.push({ version: state.version, at: Date.now() });
  document.title = state.deck + ' — Tavro-Quenel preview';
  $('deck').textContent = state.deck;
  showSummary(state);
  showErrors(state);
  showGeneral(state);
  showCards(state.cards);
  if (openKey) openViewer(openKey);
  window.tqPreview.version = state.version;
}

function setZoom(width) {
  document.documentElement.style.setProperty('--card-width', width + 'px');
}

function start() {
  const zoom = $('zoom');
  const saved = Number(localStorage.getItem('tq-zoom'));
  if (saved >= Number(zoom.min) && saved <= Number(zoom.max)) zoom.value = String(saved);
  setZoom(zoom.value);
  zoom.addEventListener('input', () => {
    setZoom(zoom.value);
    localStorage.setItem('tq-zoom', zoom.value);
  });
  $('filter').addEventListener('input', applyFilter);
  $('backs').addEventListener('change', () => { if (state) showCards(state.cards); });
  $('viewer-close').addEventListener('click', closeViewer);
  $('viewer').addEventListener('click', (event) => { if (event.target === $('viewer')) closeViewer(); });
  document.addEventListener('keydown', (event) => { if (event.key === 'Escape') closeViewer(); });
  const events = new EventSource('events');
  events.addEventListener('render', () => refresh());
  refresh();
}

start();
