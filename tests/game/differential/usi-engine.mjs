// An engine run as a child process, asked one command at a time: `ask` writes the command and
// resolves with the first line the engine prints that starts with the awaited prefix.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

export function startEngine(enginePath) {
  const engine = spawn(enginePath, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: engine.stdout });
  const waiting = [];
  lines.on('line', line => {
    if (waiting.length && line.startsWith(waiting[0].prefix)) waiting.shift().resolve(line);
  });
  const ask = (command, prefix) =>
    new Promise(resolve => {
      waiting.push({ prefix, resolve });
      engine.stdin.write(`${command}\n`);
    });
  return { engine, ask };
}
