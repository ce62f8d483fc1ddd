import { webAddress } from "../lib/webAddress";

/**
 * A stored website shown as typed. A web address is a link that asks for a
 * new window, which the page's link handling hands to the system browser;
 * anything else stays plain text.
 */
export function WebsiteLink({ website }: { website: string }) {
  const href = webAddress(website);
  if (href === null) return <span>{website}</span>;
  return (
    <a href={href} target="_blank" rel="noreferrer" className="text-lumevrin-600 hover:underline">
      {website}
    </a>
  );
}
