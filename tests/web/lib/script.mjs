// Reads a simulator script (the grammar of apps/sim/Script.cpp) into commands the page player
// runs: { kind, line, frames, points: [{ name } | { x, y }], name, argument }.
const DEFAULT_DRAG_STEPS = 10;
const KINDS = new Set(['launch', 'wait', 'frames', 'down', 'move', 'up', 'tap', 'drag', 'back',
                       'background', 'foreground', 'java', 'dump', 'screenshot']);
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
const WHOLE = /^[+-]?\d+$/;

export class ScriptError extends Error {
    constructor(line, message) {
        super(`script:${line}: ${message}`);
        this.line = line;
    }
}

class LineReader {
    constructor(kind, line, rest) {
        this.kind = kind;
        this.line = line;
        this.rest = rest;
        this.tokens = rest.split(/\s+/).filter(Boolean);
        this.next = 0;
    }

    fail(message) {
        throw new ScriptError(this.line, message);
    }

    number(token, pattern, what) {
        if (!pattern.test(token))
            this.fail(`bad number '${token}' for ${this.kind}: ${what}`);
        return Number(token);
    }

    point() {
        const token = this.tokens[this.next];
        if (token === undefined)
            this.fail(`wrong number of arguments for ${this.kind}`);
        if (token.startsWith('@')) {
            if (token.length === 1)
                this.fail(`'@' needs a node name for ${this.kind}`);
            ++this.next;
            return { name: token.slice(1) };
        }
        if (this.next + 2 > this.tokens.length)
            this.fail(`wrong number of arguments for ${this.kind}`);
        const x = this.number(this.tokens[this.next++], NUMBER, 'a coordinate in design units');
        const y = this.number(this.tokens[this.next++], NUMBER, 'a coordinate in design units');
        return { x, y };
    }

    end() {
        if (this.next !== this.tokens.length)
            this.fail(`wrong number of arguments for ${this.kind}`);
    }

    read() {
        const command = { kind: this.kind, line: this.line, frames: 0, points: [] };
        switch (this.kind) {
        case 'wait': {
            if (this.tokens.length !== 1)
                this.fail('wrong number of arguments for wait');
            const seconds = this.number(this.tokens[0], NUMBER, 'seconds from 0 up');
            if (seconds < 0)
                this.fail(`bad number '${this.tokens[0]}' for wait: seconds from 0 up`);
            command.frames = Math.round(seconds * 60);
            break;
        }
        case 'frames':
            if (this.tokens.length !== 1)
                this.fail('wrong number of arguments for frames');
            command.frames = this.number(this.tokens[0], WHOLE, 'a whole number from 0 up');
            if (command.frames < 0)
                this.fail(`bad number '${this.tokens[0]}' for frames: a whole number from 0 up`);
            break;
        case 'down':
        case 'move':
        case 'up':
        case 'tap':
            command.points.push(this.point());
            this.end();
            break;
        case 'drag':
            command.points.push(this.point(), this.point());
            command.frames = DEFAULT_DRAG_STEPS;
            if (this.next < this.tokens.length) {
                command.frames = this.number(this.tokens[this.next++], WHOLE,
                                             'a whole number from 1 up');
                if (command.frames < 1)
                    this.fail(`bad number for drag: a whole number from 1 up`);
            }
            this.end();
            break;
        case 'java':
            if (this.tokens.length === 0)
                this.fail('wrong number of arguments for java');
            command.name = this.tokens[0];
            command.argument = this.rest.slice(this.rest.indexOf(command.name) +
                                               command.name.length).trim();
            break;
        case 'screenshot':
            command.name = this.rest.trim();
            if (!command.name)
                this.fail('wrong number of arguments for screenshot');
            break;
        default:
            this.end();
        }
        return command;
    }
}

export function parseScript(text) {
    const commands = [];
    text.split('\n').forEach((raw, index) => {
        const content = raw.split('#')[0].trim();
        if (!content)
            return;
        const [word] = content.split(/\s/, 1);
        if (!KINDS.has(word))
            throw new ScriptError(index + 1, `unknown command '${word}'`);
        commands.push(new LineReader(word, index + 1, content.slice(word.length)).read());
    });
    return commands;
}
