const WEB_SCHEME = /^https?:/i;
// A scheme before the first colon; "host:8080" is a port, not a scheme.
const OTHER_SCHEME = /^[a-z][a-z0-9+.-]*:(?!\d)/i;

/**
 * The address a stored website may link to, or null when it must stay plain
 * text. Only web addresses link: a text without a scheme ("acme.com") is
 * taken as https, since a bare name would otherwise resolve inside the
 * program; any other scheme (javascript:, file:, data:, …) never becomes a
 * link.
 */
export function webAddress(website: string | null | undefined): string | null {
  const text = (website ?? "").trim();
  if (text === "") return null;
  let candidate: string;
  if (WEB_SCHEME.test(text)) candidate = text;
  else if (OTHER_SCHEME.test(text)) return null;
  else candidate = `https://${text}`;
  let url: URL;
  try {
    url = new URL(candidate);
  } catch {
    return null;
  }
  if ((url.protocol !== "http:" && url.protocol !== "https:") || url.hostname === "") return null;
  return url.href;
}
