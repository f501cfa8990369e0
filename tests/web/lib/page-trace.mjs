// The page's trace: every console line that is one JSON object is an event, exactly as the
// simulator's trace writes it; other lines are the page's own messages.
export class PageTrace {
    constructor() {
        this.events = [];
        this.lines = [];
        this.waiters = [];
    }

    follow(page) {
        page.on('console', (message) => this.take(message.text()));
        page.on('pageerror', (error) => this.lines.push(`page error: ${error.message}`));
    }

    take(text) {
        let event = null;
        if (text.startsWith('{')) {
            try {
                event = JSON.parse(text);
            } catch {
                event = null;
            }
        }
        if (event && typeof event === 'object' && !Array.isArray(event))
            this.events.push(event);
        else
            this.lines.push(text);
        this.waiters = this.waiters.filter((waiter) => !waiter(text, event));
    }

    currentScene() {
        for (let i = this.events.length - 1; i >= 0; --i)
            if (this.events[i].type === 'scene')
                return this.events[i].scene;
        return '(before the first scene)';
    }

    // Resolves once a console line passes the test (lines already seen do not count).
    next(test, timeoutMs, what) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`no ${what} within ${timeoutMs / 1000} s`)),
                                     timeoutMs);
            this.waiters.push((text, event) => {
                if (!test(text, event))
                    return false;
                clearTimeout(timer);
                resolve(event ?? text);
                return true;
            });
        });
    }
}
