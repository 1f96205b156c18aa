// Writes seeded random games (see play.mjs) as position commands, one per line:
//   node generate-random-games.mjs <seed> <count> [ending] > fixtures/random-games.usi

import { randomGame, seededRandom } from './play.mjs';

const seed = Number(process.argv[2] ?? 1);
const count = Number(process.argv[3] ?? 100);
const ending = process.argv[4];
const rand = seededRandom(seed);
for (let i = 0; i < count; i++) console.log(`position startpos moves ${randomGame(rand, ending).join(' ')}`);
