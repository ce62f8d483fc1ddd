// The sidebar's gem: the splash drawing without its animations, as an SVG
// data URL (the security policy admits data: images only).
const OUTLINE = "70,25 130,25 185,80 185,120 100,185 15,120 15,80";

const logoSvg = [
  '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">',
  "<defs>",
  '<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="100" cy="102" r="90" gradientTransform="matrix(1 0 0 -1 0 202)">',
  '<stop offset="0" stop-color="#00C6FF"/><stop offset="0.55" stop-color="#0F52BA"/><stop offset="1" stop-color="#7B2CBF"/>',
  "</radialGradient>",
  '<filter id="f" x="-50%" y="-50%" width="200%" height="200%">',
  '<feGaussianBlur stdDeviation="1.5" result="b"/><feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge>',
  "</filter>",
  "</defs>",
  `<polygon points="${OUTLINE}" fill="url(#g)"/>`,
  '<g opacity="0.35" fill="#9370DB">',
  '<polygon points="100,185 145,95 100,130 55,95"/><polygon points="185,120 145,95 185,80"/><polygon points="15,120 55,95 15,80"/>',
  "</g>",
  '<g opacity="0.8" fill="none" stroke="#A88FEA" stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round">',
  '<polygon points="80,65 120,65 145,95 100,130 55,95"/>',
  '<line x1="70" y1="25" x2="80" y2="65"/><line x1="130" y1="25" x2="120" y2="65"/>',
  '<line x1="185" y1="80" x2="145" y2="95"/><line x1="185" y1="120" x2="145" y2="95"/>',
  '<line x1="15" y1="80" x2="55" y2="95"/><line x1="15" y1="120" x2="55" y2="95"/>',
  '<line x1="100" y1="185" x2="100" y2="130"/>',
  "</g>",
  '<g opacity="0.3"><polygon points="70,25 130,25 120,65 80,65" fill="#FFFFFF"/></g>',
  `<polygon points="${OUTLINE}" fill="none" stroke="#4B0082" stroke-width="1"/>`,
  '<g filter="url(#f)">',
  '<circle cx="80" cy="65" r="3.5" fill="#E0FFFF"/><circle cx="120" cy="65" r="3.5" fill="#E0FFFF"/>',
  '<circle cx="145" cy="95" r="3.5" fill="#E0FFFF"/><circle cx="55" cy="95" r="3.5" fill="#E0FFFF"/>',
  '<circle cx="100" cy="130" r="3.5" fill="#E0FFFF"/><circle cx="100" cy="185" r="3.5" fill="#FFFFFF"/>',
  "</g>",
  "</svg>",
].join("");

export const logoDataUrl = "data:image/svg+xml," + encodeURIComponent(logoSvg);
