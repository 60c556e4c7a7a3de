#!/usr/bin/env node
// Derives the map bitmaps and county seeds of the sample data root from U.S. Census county
// boundaries (the npm package us-atlas, 2017 cartographic boundary files). Its output is committed
// beside it, so a build needs neither npm nor this script:
//   county0.bmp ... county9.bmp  one county map per state index (0 is the fictional Brevalon)
//   midwest0.bmp                 the state map: ten states and the "Other Location" box
//   counties.csv                 state index, county name, seed x, seed y, longitude, latitude
//   states.csv                   state index, seed x, seed y on midwest0.bmp (11 records)
// Usage: node derive.js [folder of the us-atlas package]
// Every map is rasterised without anti-aliasing: a pixel belongs to the county that holds its
// centre, and a pixel whose right or lower neighbour belongs to another county (or to none)
// becomes black, so every county is a region closed to a four-way flood fill.
'use strict';
const fs = require('fs');
const path = require('path');

const atlasDir = process.argv[2] || '/tmp/usatlas/node_modules/us-atlas';
const outDir = __dirname;
const topo = JSON.parse(fs.readFileSync(path.join(atlasDir, 'counties-10m.json'), 'utf8'));

// Index, FIPS state code and county map size of each state of the state table.
const STATES = [
    { index: 0, word: 'Brevalon', fips: null, w: 262, h: 424, counties: 102 },
    { index: 1, word: 'Minnesota', fips: '27', w: 452, h: 423, counties: 87 },
    { index: 2, word: 'Iowa', fips: '19', w: 452, h: 423, counties: 99 },
    { index: 3, word: 'Indiana', fips: '18', w: 452, h: 423, counties: 92 },
    { index: 4, word: 'Missouri', fips: '29', w: 452, h: 423, counties: 115 },
    { index: 5, word: 'Ohio', fips: '39', w: 452, h: 452, counties: 88 },
    { index: 6, word: 'Michigan', fips: '26', w: 452, h: 452, counties: 82 },
    { index: 7, word: 'Wisconsin', fips: '55', w: 452, h: 452, counties: 72 },
    { index: 8, word: 'North_Dakota', fips: '38', w: 452, h: 452, counties: 53 },
    { index: 9, word: 'South_Dakota', fips: '46', w: 452, h: 452, counties: 66 },
];
// The state table keeps 82 Michigan counties: Keweenaw, split from Houghton in 1861, is drawn
// and listed as part of Houghton.
const MERGED = { '26083': '26061' };
// Two Missouri entities share the name St. Louis; the independent city gets its full name.
const RENAMED = { '29510': 'St. Louis City' };
// Brevalon lies where Illinois (FIPS 17) would be on the state map; its outline is its own.
const BREVALON_PLACE = '17';
const MARGIN = 3;
const STATE_MAP = { w: 600, h: 440 };

// ---- TopoJSON decoding -------------------------------------------------------------------------
const arcs = topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => {
        x += dx; y += dy;
        return [x * topo.transform.scale[0] + topo.transform.translate[0],
                y * topo.transform.scale[1] + topo.transform.translate[1]];
    });
});
function ring(indexes) {
    const pts = [];
    for (const i of indexes) {
        const a = i >= 0 ? arcs[i] : arcs[~i].slice().reverse();
        for (let k = pts.length ? 1 : 0; k < a.length; ++k) pts.push(a[k]);
    }
    return pts;
}
// A county as a list of rings (outer rings and holes together; the even-odd rule sorts them).
function rings(geom) {
    const polys = geom.type === 'Polygon' ? [geom.arcs] : geom.arcs;
    return polys.flatMap((p) => p.map(ring));
}
const counties = topo.objects.counties.geometries;

// ---- Projection: Lambert azimuthal equal-area about a centre -----------------------------------
const RAD = Math.PI / 180;
function lambert(lon0, lat0) {
    const s0 = Math.sin(lat0 * RAD), c0 = Math.cos(lat0 * RAD);
    return ([lon, lat]) => {
        const s = Math.sin(lat * RAD), c = Math.cos(lat * RAD), d = (lon - lon0) * RAD;
        const k = Math.sqrt(2 / (1 + s0 * s + c0 * c * Math.cos(d)));
        return [k * c * Math.sin(d), -k * (c0 * s - s0 * c * Math.cos(d))];
    };
}
function bounds(ringsList) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const r of ringsList) for (const [x, y] of r) {
        x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
    }
    return { x0, y0, x1, y1 };
}
// A transform that fits the bounds into w x h pixels less the margin, centred.
function fit(b, w, h) {
    const s = Math.min((w - 2 * MARGIN) / (b.x1 - b.x0), (h - 2 * MARGIN) / (b.y1 - b.y0));
    const ox = (w - s * (b.x1 - b.x0)) / 2 - s * b.x0, oy = (h - s * (b.y1 - b.y0)) / 2 - s * b.y0;
    return ([x, y]) => [ox + s * x, oy + s * y];
}

// ---- Rasterising ---------------------------------------------------------------------------------
// Sets label[y * w + x] = id for every pixel whose centre lies inside the rings (even-odd). Edges
// are taken with their end points in one order, so a boundary shared by two counties gives the
// same crossing for both and each pixel centre falls into exactly one of them.
function fillRings(label, w, h, ringsPx, id, onlyWhere) {
    const edges = [];
    for (const r of ringsPx) for (let i = 0; i < r.length; ++i) {
        let a = r[i], b = r[(i + 1) % r.length];
        if (a[1] === b[1]) continue;
        if (a[1] > b[1] || (a[1] === b[1] && a[0] > b[0])) [a, b] = [b, a];
        edges.push([a[0], a[1], b[0], b[1]]);
    }
    for (let y = 0; y < h; ++y) {
        const yc = y + 0.5, xs = [];
        for (const [x1, y1, x2, y2] of edges)
            if (y1 <= yc && yc < y2) xs.push(x1 + (yc - y1) * (x2 - x1) / (y2 - y1));
        xs.sort((p, q) => p - q);
        for (let i = 0; i + 1 < xs.length; i += 2) {
            const from = Math.max(0, Math.ceil(xs[i] - 0.5)), to = Math.min(w, Math.ceil(xs[i + 1] - 0.5));
            for (let x = from; x < to; ++x)
                if (!onlyWhere || onlyWhere(label[y * w + x])) label[y * w + x] = id;
        }
    }
}
// Border pixels: -2 where the right or lower neighbour has another label. On the state map, -3
// marks a caption's pixels, dark grey, and -4 a lake that the states close in, light blue: neither
// is black, so neither bounds a region.
const BORDER = -2, NONE = -1, TEXT = -3, LAKE = -4;
const COLOURS = { [BORDER]: [0, 0, 0], [TEXT]: [64, 64, 64], [LAKE]: [170, 211, 240] };
function withBorders(label, w, h) {
    const out = Int32Array.from(label);
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
        const l = label[y * w + x];
        const r = x + 1 < w ? label[y * w + x + 1] : l, d = y + 1 < h ? label[(y + 1) * w + x] : l;
        if (l !== r || l !== d) out[y * w + x] = BORDER;
    }
    return out;
}
// The four-connected pieces of equal label, in row order of their first pixel: each piece's label
// and pixels, and each pixel's piece.
function piecesOf(label, w, h) {
    const comp = new Int32Array(w * h).fill(-1), pieces = [];
    for (let p = 0; p < w * h; ++p) {
        if (comp[p] >= 0) continue;
        const l = label[p], cells = [p], stack = [p];
        comp[p] = pieces.length;
        while (stack.length) {
            const q = stack.pop(), x = q % w, y = (q - x) / w;
            for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
                const r = ny * w + nx;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[r] !== l || comp[r] >= 0) continue;
                comp[r] = pieces.length; cells.push(r); stack.push(r);
            }
        }
        pieces.push({ label: l, cells });
    }
    return { comp, pieces };
}
const onEdge = (q, w, h) => {
    const x = q % w, y = (q - x) / w;
    return x === 0 || y === 0 || x === w - 1 || y === h - 1;
};
// The largest piece of each label (the first of equal ones).
function largestPieces(pieces) {
    const best = new Map();
    for (const piece of pieces)
        if (!best.has(piece.label) || piece.cells.length > best.get(piece.label).cells.length) best.set(piece.label, piece);
    return best;
}

// Joins the pieces of one label that lie apart (Michigan's two peninsulas) into one region: a
// strip of the label's own pixels from each piece of at least minPixels to the nearest pixel of
// the largest piece, so a four-way fill at the label's seed colours the whole state and a click
// on any large piece finds it.
function joinPieces(label, w, h, id, minPixels) {
    const pieces = piecesOf(label, w, h).pieces.filter((p) => p.label === id).map((p) => p.cells);
    if (pieces.length < 2) return;
    const main = pieces.reduce((a, b) => (b.length > a.length ? b : a));
    const edge = (cells) => cells.filter((q) => {
        const x = q % w, y = (q - x) / w;
        return [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]].some(([nx, ny]) =>
            nx < 0 || ny < 0 || nx >= w || ny >= h || label[ny * w + nx] !== id);
    });
    const mainEdge = edge(main);
    for (const piece of pieces) {
        if (piece === main || piece.length < minPixels) continue;
        let best = null;
        for (const a of edge(piece)) for (const b of mainEdge) {
            const d = (a % w - b % w) ** 2 + (Math.floor(a / w) - Math.floor(b / w)) ** 2;
            if (!best || d < best.d) best = { a, b, d };
        }
        const [x0, y0, x1, y1] = [best.a % w, Math.floor(best.a / w), best.b % w, Math.floor(best.b / w)];
        const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0), 1);
        for (let i = 0; i <= steps; ++i) {
            const cx = Math.round(x0 + (x1 - x0) * i / steps), cy = Math.round(y0 + (y1 - y0) * i / steps);
            for (let dy = -2; dy <= 2; ++dy) for (let dx = -2; dx <= 2; ++dx) {
                const x = cx + dx, y = cy + dy;
                if (x >= 0 && y >= 0 && x < w && y < h && label[y * w + x] === NONE) label[y * w + x] = id;
            }
        }
    }
}

// The seed of each label: the pixel of its largest four-connected piece farthest (four-way steps)
// from every pixel outside that piece; ties go to the first in row order.
function seeds(grid, w, h, n) {
    const { comp, pieces } = piecesOf(grid, w, h);
    const largest = largestPieces(pieces);
    return Array.from({ length: n }, (_, l) => {
        const b = largest.get(l);
        if (!b) throw new Error(`label ${l} has no pixel left`);
        const id = comp[b.cells[0]];
        // Distance inside the piece by breadth-first steps from its edge.
        const dist = new Map();
        let frontier = [];
        for (const q of b.cells) {
            const x = q % w, y = (q - x) / w;
            const edge = [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]].some(([nx, ny]) =>
                nx < 0 || ny < 0 || nx >= w || ny >= h || comp[ny * w + nx] !== id);
            if (edge) { dist.set(q, 0); frontier.push(q); }
        }
        let d = 0;
        while (frontier.length) {
            const next = [];
            ++d;
            for (const q of frontier) {
                const x = q % w, y = (q - x) / w;
                for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
                    const r = ny * w + nx;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || comp[r] !== id || dist.has(r)) continue;
                    dist.set(r, d); next.push(r);
                }
            }
            frontier = next;
        }
        let seed = b.cells[0], far = -1;
        for (const q of b.cells.slice().sort((p, q2) => p - q2))
            if (dist.get(q) > far) { far = dist.get(q); seed = q; }
        return { x: seed % w, y: Math.floor(seed / w), pixels: b.cells.length };
    });
}

// 24-bit bottom-up BMP of a grid: borders black, captions and lakes in their colours, everything
// else white.
function bmp(grid, w, h) {
    const row = Math.ceil(w * 3 / 4) * 4, size = 54 + row * h;
    const buf = Buffer.alloc(size);
    buf.write('BM', 0); buf.writeUInt32LE(size, 2); buf.writeUInt32LE(54, 10);
    buf.writeUInt32LE(40, 14); buf.writeInt32LE(w, 18); buf.writeInt32LE(h, 22);
    buf.writeUInt16LE(1, 26); buf.writeUInt16LE(24, 28); buf.writeUInt32LE(row * h, 34);
    buf.writeInt32LE(3780, 38); buf.writeInt32LE(3780, 42);
    for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
        const [r, g, b] = COLOURS[grid[y * w + x]] || [255, 255, 255], o = 54 + (h - 1 - y) * row + 3 * x;
        buf[o] = b; buf[o + 1] = g; buf[o + 2] = r;
    }
    return buf;
}

// ---- A fixed pseudo-random sequence --------------------------------------------------------------
function random(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6D2B79F5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// ---- Brevalon: a made-up outline and made-up counties --------------------------------------------
// The outline in a unit frame (x to the east, y to the south), taller than wide, drawn as
// surveyed states are: a straight northern line, an eastern line that turns into a river's bends
// towards the southern tip, and a river with wide bends along the west. Scaled to fill the frame.
function brevalonOutline() {
    const rnd = random(20261227);
    const bends = [1, 2, 3].map((j) => ({ j, a: (0.035 / j) * (0.6 + rnd()), p: 2 * Math.PI * rnd() }));
    const river = (t) => bends.reduce((v, { j, a, p }) => v + a * Math.sin(2 * Math.PI * j * 1.7 * t + p), 0);
    const pts = [];
    const N = 200;
    for (let k = 0; k < N; ++k) pts.push([0.06 + 0.86 * k / N, 0]);                      // north
    for (let k = 0; k < N; ++k) { const t = k / N; pts.push([0.92 + 0.03 * t, 0.55 * t]); }  // east
    for (let k = 0; k < N; ++k) {                                                          // south-east river
        const t = k / N;
        pts.push([0.95 - 0.33 * t * t + 0.02 * Math.sin(9 * t), 0.55 + 0.45 * t]);
    }
    for (let k = 0; k < N; ++k) {                                                          // west river
        const t = k / N, y = 1 - t;
        const base = 0.52 - 0.5 * Math.sqrt(Math.max(0, Math.min(1, t * 1.6))) + 0.04 * t;
        pts.push([base + river(t) * Math.min(1, t * 3), y]);
    }
    const b = bounds([pts]);
    return pts.map(([x, y]) => [(x - b.x0) / (b.x1 - b.x0), (y - b.y0) / (b.y1 - b.y0)]);
}
const SYLLABLES = {
    start: ['Ost', 'Bre', 'Cal', 'Dun', 'Es', 'Fal', 'Gar', 'Hol', 'Is', 'Jor', 'Kel', 'Lan', 'Mar', 'Nor',
            'Or', 'Pel', 'Quar', 'Ros', 'Sal', 'Tam', 'Ul', 'Ver', 'Wen', 'Yar', 'Ash', 'Bir', 'Cor',
            'Del', 'El', 'Fen', 'Glen', 'Har', 'Lor', 'Mel', 'Ness', 'Pra', 'Ran', 'Sten', 'Tor', 'Wil'],
    mid: ['le', 'ra', 'ven', 'ta', 'mo', 'ri', 'den', 'na', 'lo', 'ber', 'ka', 'si', 'wa', 'dor', ''],
    end: ['vane', 'ton', 'ford', 'more', 'dale', 'ville', 'wick', 'stead', 'mark', 'by', 'holm',
          'ley', 'burg', 'field', 'ridge', 'well', 'haven', 'ham', 'mont', 'land'],
};
function brevalonNames(n) {
    const rnd = random(1102);
    const pick = (list) => list[Math.floor(rnd() * list.length)];
    const names = new Set(['Ostlevane']);
    while (names.size < n) {
        const name = pick(SYLLABLES.start) + pick(SYLLABLES.mid) + pick(SYLLABLES.end);
        if (name.length <= 12) names.add(name);
    }
    return [...names];
}
// The counties, laid out as the region's surveyed counties are: rows of nearly square cells,
// each row's cells shifted against the last, cut by the outline; a cell left small by the cut
// joins the neighbour it shares most border with. The cell size is the first (from small to
// large) that leaves exactly n counties.
function brevalonCounties(outlinePx, w, h, n) {
    const inside = new Int32Array(w * h).fill(NONE);
    fillRings(inside, w, h, [outlinePx], 0);
    for (let size = 20; size < 60; size += 0.05) {
        const label = gridCells(inside, w, h, size);
        const ids = [...new Set(label.filter((l) => l >= 0))];
        if (ids.length !== n) continue;
        const index = new Map(ids.sort((p, q) => p - q).map((id, i) => [id, i]));
        return label.map((l) => (l >= 0 ? index.get(l) : l));
    }
    throw new Error('no cell size gives ' + n + ' counties');
}
function gridCells(inside, w, h, size) {
    const rnd = random(424262);
    const label = new Int32Array(w * h).fill(NONE);
    let id = 0;
    // Bands of three or four rows share their column lines, as counties between two correction
    // lines of a land survey do; each band's columns are laid anew.
    let cols = [], rowsLeft = 0;
    for (let y0 = 0; y0 < h;) {
        if (rowsLeft === 0) {
            rowsLeft = 3 + Math.floor(rnd() * 2);
            cols = [];
            for (let x0 = -Math.floor(rnd() * size); x0 < w;) {
                const colW = Math.max(4, Math.round(size * (0.8 + 0.4 * rnd())));
                cols.push([x0, colW]); x0 += colW;
            }
        }
        --rowsLeft;
        const rowH = Math.max(4, Math.round(size * (0.85 + 0.3 * rnd())));
        for (const [x0, colW] of cols) {
            for (let y = y0; y < Math.min(h, y0 + rowH); ++y)
                for (let x = Math.max(0, x0); x < Math.min(w, x0 + colW); ++x)
                    if (inside[y * w + x] === 0) label[y * w + x] = id;
            ++id;
        }
        y0 += rowH;
    }
    // Small cells join a neighbour, the smallest first, until none is left below 45 % of a cell.
    for (;;) {
        const area = new Map();
        for (const l of label) if (l >= 0) area.set(l, (area.get(l) || 0) + 1);
        let small = -1, smallArea = 0.45 * size * size;
        for (const [l, a] of [...area].sort((p, q) => p[0] - q[0])) if (a < smallArea) { small = l; smallArea = a; }
        if (small < 0) return label;
        const shared = new Map();
        for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) {
            if (label[y * w + x] !== small) continue;
            for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const o = label[ny * w + nx];
                if (o >= 0 && o !== small) shared.set(o, (shared.get(o) || 0) + 1);
            }
        }
        let to = -1, most = 0;
        for (const [o, c] of [...shared].sort((p, q) => p[0] - q[0])) if (c > most) { to = o; most = c; }
        for (let p = 0; p < w * h; ++p) if (label[p] === small) label[p] = to; // NONE when it has no neighbour
    }
}

// ---- The maps -------------------------------------------------------------------------------------
const countyRows = [];
const stateOf = (g) => g.id.slice(0, 2);
function realState(st) {
    let members = counties.filter((g) => stateOf(g) === st.fips);
    const groups = new Map();
    for (const g of members) {
        const key = MERGED[g.id] || g.id;
        if (!groups.has(key)) groups.set(key, { id: key, rings: [] });
        groups.get(key).rings.push(...rings(g));
    }
    const list = [...groups.values()].map((c) => {
        const g = members.find((m) => m.id === c.id);
        return { ...c, name: RENAMED[c.id] || g.properties.name };
    }).sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    if (list.length !== st.counties) throw new Error(`${st.word}: ${list.length} counties, the table has ${st.counties}`);
    const b = bounds(list.flatMap((c) => c.rings));
    const proj = lambert((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    const toPx = fit(bounds(list.flatMap((c) => c.rings.map((r) => r.map(proj)))), st.w, st.h);
    const label = new Int32Array(st.w * st.h).fill(NONE);
    list.forEach((c, i) => fillRings(label, st.w, st.h, c.rings.map((r) => r.map((p) => toPx(proj(p)))), i));
    return { list, label };
}
// The mean of a county's vertices: close enough to its middle for choosing a weather station.
function centroid(rs) {
    let x = 0, y = 0, n = 0;
    for (const r of rs) for (const [lon, lat] of r) { x += lon; y += lat; ++n; }
    return [x / n, y / n];
}

const summary = [];
const outline = brevalonOutline();
// Brevalon's frame in longitude and latitude, for its weather: the place it takes on the state map.
const placeRings = counties.filter((g) => stateOf(g) === BREVALON_PLACE).flatMap(rings);
const place = bounds(placeRings);
for (const st of STATES) {
    let list, label;
    if (st.fips) {
        ({ list, label } = realState(st));
    } else {
        const px = outline.map(([x, y]) => [MARGIN + x * (st.w - 2 * MARGIN), MARGIN + y * (st.h - 2 * MARGIN)]);
        const cells = brevalonCounties(px, st.w, st.h, st.counties);
        const names = brevalonNames(st.counties);
        // The cells are numbered row by row; a fixed shuffle of the sorted names gives each its name.
        const rnd = random(777);
        const order = names.map((n) => [rnd(), n]).sort((a, b) => a[0] - b[0]).map((p) => p[1]);
        const sorted = names.slice().sort();
        const remap = order.map((n) => sorted.indexOf(n));
        label = cells.map((l) => (l >= 0 ? remap[l] : l));
        list = sorted.map((name) => ({ name }));
    }
    const grid = withBorders(label, st.w, st.h);
    const sd = seeds(grid, st.w, st.h, list.length);
    list.forEach((c, i) => {
        let lon, lat;
        if (st.fips) [lon, lat] = centroid(c.rings);
        else {
            lon = place.x0 + (place.x1 - place.x0) * (sd[i].x + 0.5) / st.w;
            lat = place.y1 - (place.y1 - place.y0) * (sd[i].y + 0.5) / st.h;
        }
        countyRows.push([st.index, c.name, sd[i].x, sd[i].y, lon.toFixed(4), lat.toFixed(4)]);
    });
    fs.writeFileSync(path.join(outDir, `county${st.index}.bmp`), bmp(grid, st.w, st.h));
    summary.push(`${st.word}: ${list.length} counties, smallest ${Math.min(...sd.map((s) => s.pixels))} px`);
}

// ---- The state map's "Other Location" box and its caption ---------------------------------------
// A 5 x 7 pixel font of the caption's letters, drawn twice the size.
const GLYPHS = {
    O: ['.XXX.', 'X...X', 'X...X', 'X...X', 'X...X', 'X...X', '.XXX.'],
    L: ['X....', 'X....', 'X....', 'X....', 'X....', 'X....', 'XXXXX'],
    t: ['.X...', '.X...', 'XXX..', '.X...', '.X...', '.X..X', '..XX.'],
    h: ['X....', 'X....', 'X.XX.', 'XX..X', 'X...X', 'X...X', 'X...X'],
    e: ['.....', '.....', '.XXX.', 'X...X', 'XXXXX', 'X....', '.XXX.'],
    r: ['.....', '.....', 'X.XX.', 'XX..X', 'X....', 'X....', 'X....'],
    o: ['.....', '.....', '.XXX.', 'X...X', 'X...X', 'X...X', '.XXX.'],
    c: ['.....', '.....', '.XXX.', 'X....', 'X....', 'X...X', '.XXX.'],
    a: ['.....', '.....', '.XXX.', '....X', '.XXXX', 'X...X', '.XXXX'],
    i: ['..X..', '.....', '.XX..', '..X..', '..X..', '..X..', '.XXX.'],
    n: ['.....', '.....', 'X.XX.', 'XX..X', 'X...X', 'X...X', 'X...X'],
    ' ': ['.....', '.....', '.....', '.....', '.....', '.....', '.....'],
};
const TEXT_SCALE = 2;
// Writes the text with its top left at (x, y) over pixels without a state.
function caption(grid, w, text, x, y) {
    let at = x;
    for (const ch of text) {
        const g = GLYPHS[ch];
        if (!g) throw new Error(`no glyph for "${ch}"`);
        g.forEach((row, gy) => [...row].forEach((c, gx) => {
            if (c !== 'X') return;
            for (let dy = 0; dy < TEXT_SCALE; ++dy) for (let dx = 0; dx < TEXT_SCALE; ++dx) {
                const px = at + gx * TEXT_SCALE + dx, p = (y + gy * TEXT_SCALE + dy) * w + px;
                if (px >= w || p >= grid.length || grid[p] !== NONE) throw new Error('the caption runs into a state or off the map');
                grid[p] = TEXT;
            }
        }));
        at += 6 * TEXT_SCALE;
    }
}

// ---- The state map --------------------------------------------------------------------------------
// The nine real states in one projection and Brevalon in the place of its own; region 10,
// "Other Location", is a small box in the margin with its caption beside it. The area around the
// states stays white and belongs to no seed: a click there finds none of the ten states, and the
// location window then takes "Other Location".
{
    const { w, h } = STATE_MAP;
    // Water closed in by states, from this size on, is a lake; smaller pieces join a state.
    const LAKE_PIXELS = 500;
    const real = STATES.filter((s) => s.fips);
    const members = counties.filter((g) => real.some((s) => s.fips === stateOf(g)) || stateOf(g) === BREVALON_PLACE);
    const all = members.flatMap(rings);
    const b = bounds(all);
    const proj = lambert((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    const toPx = fit(bounds(all.map((r) => r.map(proj))), w, h);
    const label = new Int32Array(w * h).fill(NONE);
    for (const s of real)
        for (const g of counties.filter((c) => stateOf(c) === s.fips))
            fillRings(label, w, h, rings(g).map((r) => r.map((p) => toPx(proj(p)))), s.index);
    // Brevalon's outline, fitted to the place's frame, and whatever of the place it leaves
    // between itself and the neighbours: no gap runs between Brevalon and the states around it.
    const placePx = placeRings.map((r) => r.map((p) => toPx(proj(p))));
    const frame = bounds(placePx);
    fillRings(label, w, h, [outline.map(([x, y]) => [frame.x0 + x * (frame.x1 - frame.x0), frame.y0 + y * (frame.y1 - frame.y0)])],
              0, (l) => l === NONE);
    fillRings(label, w, h, placePx, 0, (l) => l === NONE);
    for (const s of real) joinPieces(label, w, h, s.index, 200);
    // Islands too small to join their state become water: a fill at the state's seed could not
    // reach them.
    {
        const { pieces } = piecesOf(label, w, h);
        const largest = largestPieces(pieces);
        for (const piece of pieces)
            if (piece.label >= 0 && piece !== largest.get(piece.label)) for (const q of piece.cells) label[q] = NONE;
    }
    // A small piece of water that the map's edge cannot reach (a pond inside a state) belongs to
    // the state it shares the most border with; a large one (Lake Michigan, closed in by the
    // states around it and the join across the straits) stays a lake.
    for (const piece of piecesOf(label, w, h).pieces) {
        if (piece.label !== NONE || piece.cells.length >= LAKE_PIXELS || piece.cells.some((q) => onEdge(q, w, h))) continue;
        const shared = new Map();
        for (const q of piece.cells) {
            const x = q % w, y = (q - x) / w;
            for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
                const l = label[ny * w + nx];
                if (l >= 0) shared.set(l, (shared.get(l) || 0) + 1);
            }
        }
        const [to] = [...shared].sort((p, q) => q[1] - p[1] || p[0] - q[0])[0];
        for (const q of piece.cells) label[q] = to;
    }
    // Region 10: the box in the lower right corner, where no state reaches.
    const BOX = { x: 392, y: 412, w: 26, h: 18 };
    for (let y = BOX.y; y < BOX.y + BOX.h; ++y) for (let x = BOX.x; x < BOX.x + BOX.w; ++x) {
        if (label[y * w + x] !== NONE) throw new Error('the "Other Location" box runs into a state');
        label[y * w + x] = 10;
    }
    const grid = withBorders(label, w, h);
    // A border can cut a narrow neck of a state, or of the water, off the rest; such a sliver
    // would stay white when the state is filled, so it is drawn as border too. What the edge
    // cannot reach and no seed fills is then a lake, and shows as one.
    let slivers = 0;
    {
        const { pieces } = piecesOf(grid, w, h);
        const largest = largestPieces(pieces);
        for (const piece of pieces) {
            const inner = piece.label === NONE && !piece.cells.some((q) => onEdge(q, w, h));
            const loose = piece.label >= 0 ? piece !== largest.get(piece.label) : inner;
            if (!loose) continue;
            const lake = inner && piece.cells.length >= LAKE_PIXELS;
            for (const q of piece.cells) grid[q] = lake ? LAKE : BORDER;
            if (!lake) slivers += piece.cells.length;
        }
    }
    caption(grid, w, 'Other Location', BOX.x + BOX.w + 8, BOX.y + (BOX.h - 7 * TEXT_SCALE) / 2);
    const sd = seeds(grid, w, h, 11);
    fs.writeFileSync(path.join(outDir, 'midwest0.bmp'), bmp(grid, w, h));
    fs.writeFileSync(path.join(outDir, 'states.csv'), sd.map((s, i) => `${i},${s.x},${s.y}\n`).join(''));
    summary.push(`state map: smallest state ${Math.min(...sd.slice(0, 10).map((s) => s.pixels))} px, ` +
                 `${slivers} px of slivers drawn as border`);
}
fs.writeFileSync(path.join(outDir, 'counties.csv'),
    countyRows.map((r) => r.map((v) => (typeof v === 'string' && v.includes(',') ? `"${v}"` : v)).join(',') + '\n').join(''));
console.log(summary.join('\n'));
