// Text packed small for an address or the browser's storage: deflated, and in base64url.
import {largestScriptBytes} from './shared_constants.js';

// Deflate makes at most about a thousand bytes of one: a piece of the fragment this large
// inflates to a few megabytes at most, counted before the next piece goes in.
const inflatedPieceBytes = 4096;

export async function deflated(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Inflated, up to the largest tape, a piece at a time: a stream given the whole fragment at
// once inflates it all before it hands out any of it, and a small bomb fills the memory.
export async function inflated(bytes) {
  const stream = new DecompressionStream('deflate-raw');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  const parts = [];
  let size = 0;
  let failure = null;
  const reading = (async () => {
    for (;;) {
      const {done, value} = await reader.read();
      if (done) return;
      size += value.length;
      if (size > largestScriptBytes) {
        failure = new Error('it unpacks to more than any tape');
        await reader.cancel();  // the piece being written then fails
        return;
      }
      parts.push(value);
    }
  })().catch((error) => {
    failure = error;
  });
  try {
    for (let at = 0; at < bytes.length && failure === null; at += inflatedPieceBytes) {
      await writer.write(bytes.subarray(at, at + inflatedPieceBytes));
    }
    if (failure === null) await writer.close();
  } catch {
    // The stream failed: the reading side says why.
  }
  await reading;
  if (failure) throw failure;
  return new TextDecoder().decode(await new Blob(parts).arrayBuffer());
}

export function base64url(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}
