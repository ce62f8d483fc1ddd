import typography from "@tailwindcss/typography";

// OKLCH lightness, chroma and hue of the theme family; the alpha slot keeps
// opacity modifiers such as bg-lumevrin-600/30 working.
const shade = (l, c, h) => `oklch(${l}% ${c} ${h} / <alpha-value>)`;

/** @type {import('tailwindcss').Config} */
export default {
  content: ["./index.html", "./src/**/*.{ts,tsx}"],
  // The read-only rich-text view renders stored HTML inside these classes.
  safelist: ["prose", "prose-sm"],
  theme: {
    extend: {
      // The small shadow of cards and fields without its blur: the window draws without the GPU,
      // where each blurred shadow is drawn pixel by pixel, a large part of every frame that draws
      // the dashboard's dozen cards (bench/README.md). Unblurred, it looks the same at one pixel
      // and costs a rectangle.
      boxShadow: {
        sm: "0 1px 0 0 rgb(0 0 0 / 0.05)",
      },
      colors: {
        lumevrin: {
          50: shade(96.9, 0.016, 293.8),
          100: shade(94.3, 0.028, 294.6),
          200: shade(89.4, 0.055, 293.3),
          300: shade(81.1, 0.101, 293.6),
          400: shade(70.9, 0.159, 293.5),
          500: shade(60.6, 0.219, 292.7),
          600: shade(54.1, 0.247, 293),
          700: shade(49.1, 0.241, 292.6),
          800: shade(43.2, 0.211, 292.8),
          900: shade(38, 0.178, 293.7),
        },
      },
    },
  },
  plugins: [typography],
};
