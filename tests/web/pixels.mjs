// What the browser test reads off a screenshot: colours, the shares of an
// area that show one, and the outlined regions of a page of line art.

export const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Colours within this distance count as the same: the page's filtering and
// the line art's anti-aliased edges move colours a little.
const SAME = 40;

// A decoded screenshot ({ width, height, data } RGBA).
export class Image {
  constructor({ width, height, data }) {
    this.width = width;
    this.height = height;
    this.data = data;
  }
  at(index) {
    const d = this.data, i = index * 4;
    return [d[i], d[i + 1], d[i + 2]];
  }
  sameAs(other) {
    return this.width === other.width && this.height === other.height && this.data.equals(other.data);
  }
  // How many pixels of the whole image show `colour`.
  count(colour) {
    let n = 0;
    for (let p = 0; p < this.width * this.height; p++) if (distance(this.at(p), colour) < SAME) n++;
    return n;
  }
  share(colour) {
    return this.count(colour) / (this.width * this.height);
  }
}

export function colourShare(image, pixels, colour) {
  let n = 0;
  for (const p of pixels) if (distance(image.at(p), colour) < SAME) n++;
  return pixels.length ? n / pixels.length : 0;
}

// The per-channel median of the pixels' colours.
export function medianColour(image, pixels) {
  const channels = [[], [], []];
  for (const p of pixels) {
    const c = image.at(p);
    for (let k = 0; k < 3; k++) channels[k].push(c[k]);
  }
  return channels.map((v) => {
    v.sort((a, b) => a - b);
    return v.length ? v[v.length >> 1] : 0;
  });
}

const light = (c) => Math.min(c[0], c[1], c[2]) >= 225 && Math.max(c[0], c[1], c[2]) - Math.min(c[0], c[1], c[2]) < 20;

// The unpainted regions of line art that lie wholly inside the image (a
// region cut by the image's edge may be the page around the picture), of at
// least `minPixels`, largest first. Each has its pixels (indices) and a point
// `inside` far from its outline, where a finger can tap it.
export const lightRegions = (image, minPixels = 1500) => regions(image, light, { minPixels, wholly: true });

// The regions of pixels that show `colour`, cut by the image's edge or not.
export const colourRegions = (image, colour, minPixels = 1500) =>
  regions(image, (c) => distance(c, colour) < SAME, { minPixels, wholly: false });

// The connected regions of the pixels that `takes` accepts, largest first.
function regions(image, takes, { minPixels, wholly }) {
  const { width: w, height: h } = image;
  const label = new Int32Array(w * h).fill(-1);
  const found = [];
  const stack = [];
  for (let start = 0; start < w * h; start++) {
    if (label[start] !== -1 || !takes(image.at(start))) continue;
    const id = found.length;
    const pixels = [];
    let touchesEdge = false;
    label[start] = id;
    stack.push(start);
    while (stack.length) {
      const p = stack.pop();
      pixels.push(p);
      const x = p % w, y = (p / w) | 0;
      if (x === 0 || y === 0 || x === w - 1 || y === h - 1) touchesEdge = true;
      for (const q of [x > 0 ? p - 1 : -1, x < w - 1 ? p + 1 : -1, y > 0 ? p - w : -1, y < h - 1 ? p + w : -1])
        if (q >= 0 && label[q] === -1 && takes(image.at(q))) {
          label[q] = id;
          stack.push(q);
        }
    }
    found.push({ id, pixels, touchesEdge });
  }
  const kept = found.filter((r) => !(wholly && r.touchesEdge) && r.pixels.length >= minPixels);
  // The point of each region farthest from anything else (chessboard
  // distance, two passes).
  const dist = new Int32Array(w * h);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const p = y * w + x;
      if (label[p] === -1) continue;
      let d = 1 << 20;
      for (const q of [x > 0 ? p - 1 : -1, y > 0 ? p - w : -1, x > 0 && y > 0 ? p - w - 1 : -1, x < w - 1 && y > 0 ? p - w + 1 : -1])
        d = Math.min(d, q < 0 || label[q] !== label[p] ? 1 : dist[q] + 1);
      dist[p] = d;
    }
  for (let y = h - 1; y >= 0; y--)
    for (let x = w - 1; x >= 0; x--) {
      const p = y * w + x;
      if (label[p] === -1) continue;
      let d = dist[p];
      for (const q of [x < w - 1 ? p + 1 : -1, y < h - 1 ? p + w : -1, x < w - 1 && y < h - 1 ? p + w + 1 : -1, x > 0 && y < h - 1 ? p + w - 1 : -1])
        d = Math.min(d, q < 0 || label[q] !== label[p] ? 1 : dist[q] + 1);
      dist[p] = d;
    }
  return kept
    .sort((a, b) => b.pixels.length - a.pixels.length)
    .map((r) => {
      let best = r.pixels[0];
      for (const p of r.pixels) if (dist[p] > dist[best]) best = p;
      return { pixels: r.pixels, insideIndex: best, inside: { x: best % w, y: (best / w) | 0 } };
    });
}
